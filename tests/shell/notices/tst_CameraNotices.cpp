// The notice in the main window, against a camera that moves, wants a password, dies or sends what
// is no picture: what a person reads, and what each button does.

#include "camlist/CamList.h"
#include "camlist/Favourites.h"
#include "camlist/frmEdit.h"
#include "shell/notices/frmSignIn.h"
#include "support/Browser.h"
#include "support/Dialogs.h"
#include "support/Pictures.h"
#include "support/Rows.h"
#include "support/ScratchFile.h"
#include "support/ScriptedServer.h"
#include "support/ShownMain.h"
#include "support/TimeSeam.h"
#include "viewer/WebCam.h"
#include "viewer/surface/ToolBar.h"
#include "viewer/surface/ToolBarButton.h"
#include "widgets/Notice.h"

#include <QAction>
#include <QDesktopServices>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>

#include <memory>

namespace {

QByteArray someImage(int number)
{
    return pictureAnswer(encodedPicture({8 + number, 8}, Qt::red),
                         "Last-Modified: Mon " + QByteArray::number(number) + "\r\n");
}

const QByteArray NotModified = httpAnswer({}, {}, "304 Not Modified");
const QByteArray NotFound = httpAnswer({}, {}, "404 Not Found");

} // namespace

class CameraNoticesTest : public QObject
{
    Q_OBJECT
private:
    Notice& notice() { return cam->notice(); }
    QString sentence() { return notice().sentence(); }
    QString camera(const QString& header = {}) const
    {
        return server->url() + (header.isEmpty() ? QString() : QChar(1) + header);
    }

    /// Shows the camera, as a choice in the list does, and waits for what comes of it.
    void watch(const QString& key)
    {
        QSignalSpy outcome(cam, &WebCam::Outcome);
        emit list->Click("Clock", key);
        QVERIFY(!outcome.isEmpty() || waitForSignal(outcome));
    }
    /// The camera is fetched again, and what comes of it has been told.
    void refresh()
    {
        QSignalSpy outcome(cam, &WebCam::Outcome);
        cam->Refresh();
        QVERIFY(!outcome.isEmpty() || waitForSignal(outcome));
    }
    /// The countdown runs out; what came of the fetch has been told.
    void refreshByTimer()
    {
        main->part<QAction>("mnuTmrSel(1)").trigger();
        QSignalSpy outcome(cam, &WebCam::Outcome);
        timerOf(*cam, "tmrRe").elapse();
        QVERIFY(!outcome.isEmpty() || waitForSignal(outcome));
    }
    QList<QPushButton*> buttons()
    {
        auto found = notice().findChildren<QPushButton*>();
        found.removeIf([](const QPushButton* one) { return !one->isVisible(); });
        return found;
    }
    void press(const QString& caption)
    {
        for (auto* one : buttons()) {
            if (one->text() == caption) {
                one->click();
                return;
            }
        }
        QFAIL(qPrintable("no button " + caption));
    }
    void pressTimer() { main->part<ToolBar>("tbMain").button(ToolBar::Timer)->click(); }
    ToolBarButton& timerButton() { return *main->part<ToolBar>("tbMain").button(ToolBar::Timer); }
    bool isCounting() { return timerOf(*cam, "tmrRe").Enabled(); }

    std::unique_ptr<ShownMain> main;
    std::unique_ptr<ScriptedServer> server;
    WebCam* cam = nullptr;
    CamList* list = nullptr;
    QList<QUrl> pages;

public slots:
    void pageOpened(const QUrl& page) { pages << page; }

private slots:
    void init()
    {
        server = std::make_unique<ScriptedServer>();
        server->listen();
        main = std::make_unique<ShownMain>();
        main->write("list.dat", "Demo\xFF"
                                "Clock\xFF" +
                                    server->url().toLatin1() +
                                    "\xFF"
                                    "Demo\xFF"
                                    "Other\xFF"
                                    "other.example/a.jpg\r\n");
        cam = &main->part<WebCam>("Cam");
        list = &main->part<CamList>("cList");
        main->shown();
        pages.clear();
        for (const char* scheme : {"http", "file"})
            QDesktopServices::setUrlHandler(scheme, this, "pageOpened");
    }
    void cleanup()
    {
        for (const char* scheme : {"http", "file"})
            QDesktopServices::unsetUrlHandler(scheme);
        main.reset();
        server.reset();
    }

    void nothingIsSaidWhereAllIsWell()
    {
        QCOMPARE(sentence(), "");
        server->play(someImage(1));
        server->play(NotModified);
        server->play(pictureAnswer(encodedPicture({9, 8}, Qt::red)));
        watch(camera());
        QCOMPARE(sentence(), "");
        refresh(); // not modified
        QCOMPARE(sentence(), "");
        refresh(); // the same bytes
        QCOMPARE(sentence(), "");
    }

    void refreshingStopsAtA304()
    {
        server->play(someImage(1));
        server->play(NotModified);
        watch(camera());
        pressTimer();
        refreshByTimer();
        QCOMPARE(sentence(), "Refreshing has stopped: 127.0.0.1 has nothing newer.");
        QCOMPARE(timerButton().toolTip(), "Refreshing has stopped");
        QCOMPARE(timerButton().accessibleDescription(), "Refreshing has stopped");
        QVERIFY(!isCounting());
        press("Resume");
        QVERIFY(isCounting());
        QCOMPARE(sentence(), "");
        QVERIFY(!cam->KeepRefreshing());
        QCOMPARE(timerButton().toolTip(), "Timer: Refreshing in 1 sec(s)");
    }

    void keepRefreshingIsSwitchedOnAndStored()
    {
        server->play(someImage(1));
        server->play(NotModified);
        watch(camera());
        pressTimer();
        refreshByTimer();
        press("Keep Refreshing");
        QVERIFY(cam->KeepRefreshing());
        QVERIFY(main->part<QAction>("mnuTmrKeep").isChecked());
        QVERIFY(isCounting());
        refreshByTimer();
        QCOMPARE(sentence(), "");
        QVERIFY(isCounting());
        main->made().shutDown();
        QVERIFY(main->preferences().contains("KEEP=True"));
    }

    void keepRefreshingTickedInTheMenuResumesToo()
    {
        server->play(NotFound);
        watch(camera());
        pressTimer();
        refreshByTimer();
        QCOMPARE(sentence(), "Refreshing has stopped: 127.0.0.1 answered \"404 Not Found\".");
        main->part<QAction>("mnuTmrKeep").trigger();
        QVERIFY(isCounting());
        QCOMPARE(sentence(), "");
    }

    void theTimerButtonTakesTheNoticeAway()
    {
        server->play(NotFound);
        watch(camera());
        pressTimer();
        refreshByTimer();
        QVERIFY(sentence().startsWith("Refreshing has stopped"));
        pressTimer();
        QCOMPARE(sentence(), "");
    }

    void aNewPictureTakesTheNoticeAway()
    {
        server->play(NotFound);
        server->play(someImage(1));
        watch(camera());
        QCOMPARE(sentence(), "127.0.0.1 answered \"404 Not Found\".");
        QSignalSpy outcomes(cam, &WebCam::Outcome);
        press("Try Again");
        QCOMPARE(sentence(), "");
        QVERIFY(waitForSignal(outcomes));
        QCOMPARE(sentence(), "");
        QCOMPARE(server->requests().size(), 2);
    }

    void anotherCameraTakesTheNoticeAway()
    {
        server->play(NotFound);
        server->play(Script{{}, Script::End::KeepOpen});
        watch(camera());
        QVERIFY(!sentence().isEmpty());
        emit list->Click("Clock", server->url("/other.jpg"));
        QCOMPARE(sentence(), "");
    }

    void aClosedNoticeStaysAwayUntilSomethingElseHappens()
    {
        server->play(NotFound);
        server->play(NotFound);
        server->play(someImage(1));
        server->play(NotFound);
        watch(camera());
        notice().findChild<QToolButton*>("close")->click();
        refresh();
        QCOMPARE(sentence(), "");
        refresh();
        refresh();
        QCOMPARE(sentence(), "127.0.0.1 answered \"404 Not Found\".");
    }

    void aCameraThatHasMovedIsChangedWhereverItIsKept()
    {
        auto& favourites = main->part<Favourites>("");
        favourites.add("My clock", "http://" + camera());
        favourites.add("Another", "other.example/a.jpg");
        const QString there = server->url("/new.jpg");
        server->play(httpAnswer({}, "Location: http://" + there.toLatin1() + "\r\n", "301 Moved"));
        server->play(someImage(1));
        watch(camera());
        QCOMPARE(sentence(), "This camera has moved to http://" + there + ".");
        QSignalSpy outcomes(cam, &WebCam::Outcome);
        press("Use New Address");
        QVERIFY(waitForSignal(outcomes));
        QVERIFY(server->requests()[1].startsWith("GET /new.jpg "));
        QVERIFY(list->has(there));
        QVERIFY(!list->has(camera()));
        QCOMPARE(favourites.entries()[1].key, there);
        QCOMPARE(favourites.entries()[2].key, "other.example/a.jpg");
        QCOMPARE(sentence(), "");
    }

    void anExtraHeaderGoesAlongToTheSameHostAlone_data()
    {
        const Rows<QString, bool> row("host", "goesAlong");
        row("the same", "127.0.0.1", true);
        row("another", "localhost", false);
    }

    void anExtraHeaderGoesAlongToTheSameHostAlone()
    {
        QFETCH(QString, host);
        QFETCH(bool, goesAlong);
        server->play(httpAnswer({},
                                "Location: http://" + host.toLatin1() + ":" +
                                    QByteArray::number(server->port()) + "/new.jpg\r\n",
                                "308 Moved"));
        server->play(someImage(1));
        watch(camera("Cookie: secret=1"));
        QSignalSpy outcomes(cam, &WebCam::Outcome);
        press("Use New Address");
        QVERIFY(waitForSignal(outcomes));
        QCOMPARE(server->requests()[1].contains("secret"), goesAlong);
    }

    void aTargetIsFollowedThisOnce()
    {
        server->play(httpAnswer({}, "Location: /there.jpg\r\n", "307 Temporary"));
        server->play(someImage(1));
        server->play(someImage(2));
        watch(camera());
        QCOMPARE(sentence(), "127.0.0.1 points to http://" + server->url("/there.jpg") + ".");
        QSignalSpy outcomes(cam, &WebCam::Outcome);
        press("Follow");
        QVERIFY(waitForSignal(outcomes));
        QVERIFY(server->requests()[1].startsWith("GET /there.jpg "));
        QVERIFY(list->has(camera()));
        refresh();
        QVERIFY(server->requests()[2].startsWith("GET /a.jpg "));
    }

    void aNameAndAPasswordAreKeptWithTheCamera()
    {
        server->play(httpAnswer({}, {}, "401 Unauthorized"));
        server->play(someImage(1));
        watch(camera());
        QCOMPARE(sentence(), "127.0.0.1 wants a name and password.");
        press("Sign In...");
        auto* dialog = main->made().findChild<frmSignIn*>();
        QVERIFY(dialog && waitForExposed(dialog));
        auto* button = dialog->findChild<QPushButton*>("cmdSignIn");
        QVERIFY(!button->isEnabled());
        auto* password = dialog->findChild<QLineEdit*>("txtPassword");
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        QTest::keyClicks(dialog->findChild<QLineEdit*>("txtName"), "Aladdin");
        QTest::keyClicks(password, "open sesame");
        for (const auto* one : dialog->findChildren<QPushButton*>())
            QVERIFY2(one->icon().isNull(), qPrintable(one->text()));
        QSignalSpy outcomes(cam, &WebCam::Outcome);
        QTest::keyClick(password, Qt::Key_Return);
        QVERIFY(waitForSignal(outcomes));
        // The example of RFC 7617.
        const QString header = "Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==";
        QVERIFY(server->requests()[1].contains("\r\n" + header.toLatin1() + "\r\n"));
        QVERIFY(list->has(camera(header)));
        QVERIFY(!list->has(camera()));
        QCOMPARE(sentence(), "");
    }

    void aCameraThatIsListedCanBeEdited()
    {
        server->play(NotFound);
        watch(camera());
        press("Edit Camera...");
        auto* editor = main->made().findChild<frmEdit*>();
        QVERIFY(editor);
        QCOMPARE(editor->findChild<QLineEdit*>("txtName")->text(), "Clock");
        editor->reject();
        watch(server->url("/not-listed.jpg"));
        QCOMPARE(buttons().size(), 1);
    }

    void aPageIsOpenedInTheBrowser()
    {
        server->play(httpAnswer("<html>Hello", "Content-Type: text/html\r\n"));
        watch(camera("Cookie: secret=1"));
        QCOMPARE(sentence(), "127.0.0.1 sent a web page, not a picture.");
        press("Open in Browser");
        QCOMPARE(pages, QList<QUrl>{QUrl("http://" + camera())});
    }

    void aPageThatNobodyOpensIsTold()
    {
        server->play(httpAnswer("<html>Hello", "Content-Type: text/html\r\n"));
        watch(camera());
        const NoBrowser none;
        press("Open in Browser");
        QCOMPARE(answerMessage(QMessageBox::Ok).text,
                 "No browser opened this page: http://" + camera());
    }

    void aPictureThatIsIncompleteIsShownAndSaid()
    {
        server->play(pictureAnswer(encodedPicture({100, 100}, Qt::red)).chopped(1));
        watch(camera());
        QCOMPARE(sentence(), "The picture is incomplete: the connection broke.");
        QCOMPARE(main->part<QLabel>("lblPic").text(), "Image 1");
    }

    void aCameraThatIsDeadIsSaid()
    {
        const QString dead = camera();
        server.reset();
        watch(dead);
        QCOMPARE(sentence(), "127.0.0.1 cannot be reached: Connection refused.");
    }

    void aCameraThatSaysNothingKeepsBeingAsked()
    {
        server->play(Script{{}, Script::End::KeepOpen});
        cam->setKeepRefreshing(true);
        pressTimer();
        QSignalSpy outcomes(cam, &WebCam::Outcome);
        emit list->Click("Clock", camera());
        QTRY_COMPARE(server->requests().size(), 1);
        timerOf(*cam, "tmrNoAnswer").elapse();
        QCOMPARE(outcomes.size(), 1);
        QCOMPARE(sentence(), "127.0.0.1 does not answer.");
        QVERIFY(isCounting());
    }

    void aRemovalIsUndone()
    {
        auto& tree = main->part<QTreeView>("tvwCat");
        tree.setCurrentIndex(tree.model()->index(0, 0, tree.model()->index(0, 0)));
        list->Remove();
        QCOMPARE(sentence(), "Removed \"Clock\".");
        QVERIFY(!list->has(camera()));
        press("Undo");
        QVERIFY(list->has(camera()));
        const QModelIndex first = tree.model()->index(0, 0, tree.model()->index(0, 0));
        QCOMPARE(first.data().toString(), "Clock"); // in its old place
        QCOMPARE(sentence(), "");
    }

    void aCategoryComesBackWithItsCamerasAndWhatHasComeSinceStays()
    {
        auto& tree = main->part<QTreeView>("tvwCat");
        tree.setCurrentIndex(tree.model()->index(0, 0));
        list->Remove();
        QVERIFY(answerMessage(QMessageBox::Yes).shown);
        QCOMPARE(sentence(), "Removed \"Demo\".");
        QVERIFY(!list->has(camera()));
        list->changeKey("other.example/a.jpg", "x"); // there is none
        list->AddCam("New", "new.example/a.jpg", "Fresh");
        list->undo();
        QVERIFY(list->has(camera()));
        QVERIFY(list->has("other.example/a.jpg"));
        QVERIFY(list->has("new.example/a.jpg"));
    }

    void aReloadIsUndone()
    {
        list->AddCam("New", "new.example/a.jpg", "Fresh");
        main->entry("mnuOptReload").trigger();
        if (auto* box = main->made().findChild<QMessageBox*>())
            box->button(QMessageBox::Yes)->click();
        QCOMPARE(sentence(), "The list was loaded again: 2 cameras.");
        QVERIFY(!list->has("new.example/a.jpg"));
        press("Undo");
        QVERIFY(list->has("new.example/a.jpg"));
        // Once is enough.
        list->Remove();
        list->undo();
        list->undo();
        QVERIFY(list->has("new.example/a.jpg"));
    }

    void anUndoOfNothingLosesNothing()
    {
        list->undo(); // the list of the start is no change
        QVERIFY(list->has(camera()));
        list->LoadFile(); // the same again
        press("Undo");
        list->undo();
        QVERIFY(list->has(camera()));
        QVERIFY(list->has("other.example/a.jpg"));
    }

    void addedCamerasAreShown()
    {
        main->write("more.zip", "CAMZNew\xFF"
                                "One\xFF"
                                "one.example/\xFF"
                                "Demo\xFF"
                                "Clock\xFF" +
                                    server->url().toLatin1() + "\r\n");
        main->entry("mnuViewList").trigger();
        QVERIFY(list->isHidden());
        list->LoadFile(main->path("more.zip"));
        QCOMPARE(sentence(), "1 camera added, 1 was in the list already.");
        QVERIFY(answerMessage(QMessageBox::Ok).shown);
        press("Show");
        QVERIFY(!list->isHidden());
        auto& tree = main->part<QTreeView>("tvwCat");
        QCOMPARE(tree.currentIndex().data().toString(), "One");
    }

    void whatIsAboutTheListIsReadBeforeAPictureTakesItAway()
    {
        server->play(someImage(1));
        server->play(someImage(2));
        list->AddCam("New", "new.example/a.jpg", "Fresh");
        watch(camera());
        QCOMPARE(sentence(), "1 camera added.");
        timerOf(main->made(), "tmrRead").elapse();
        QCOMPARE(sentence(), "1 camera added.");
        refresh();
        QCOMPARE(sentence(), "");
    }

    void theStartIsNoNews() { QCOMPARE(sentence(), ""); }
};

QTEST_MAIN(CameraNoticesTest)
#include "tst_CameraNotices.moc"
