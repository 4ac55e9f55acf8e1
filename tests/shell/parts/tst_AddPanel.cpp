// The page that adds a camera, and the option buttons that choose it, in the main window.

#include "cameras/EnteredCamera.h"
#include "shell/parts/AddPanel.h"
#include "shell/parts/LeftPanel.h"
#include "support/Dialogs.h"
#include "support/Rows.h"
#include "support/ScratchFile.h"
#include "support/ShownMain.h"
#include "widgets/LinkLabel.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <utility>

namespace {

/// The main window with the page open.
class OpenPage
{
public:
    explicit OpenPage(
        const QByteArray& list = "Cities\xFFHarbour\xFFURL1\xFFOwls\xFFOwl\xFFURL2\r\n")
    {
        main.write("list.dat", list);
        main.shown();
        choose(0);
        QObject::connect(main.made().findChild<LeftPanel*>(), &LeftPanel::Submitted, &page(),
                         [this](const EnteredCamera& camera) { offered << camera.url; });
    }

    template<typename T>
    T& of(const char* name)
    {
        return *page().findChild<T*>(name);
    }
    AddPanel& page() { return main.part<AddPanel>("picAdd"); }
    QLineEdit& box(const char* name) { return of<QLineEdit>(name); }
    QComboBox& category() { return of<QComboBox>("cmbCat"); }
    void choose(int option) { main.part<QRadioButton>(QString("opt(%1)").arg(option)).click(); }
    void addIt() { of<QPushButton>("cmdAdd").click(); }
    QByteArray saved()
    {
        main.made().close();
        return contentOf(main.path("list.dat"));
    }

    ShownMain main;
    /// The addresses of what was offered to the directory.
    QStringList offered;
};

} // namespace

class AddPanelTest : public QObject
{
    Q_OBJECT
private slots:
    void itTakesThePlaceOfTheList()
    {
        OpenPage open;
        auto& list = open.main.part<QWidget>("cList");
        QVERIFY(open.page().isVisible());
        QVERIFY(!list.isVisible());
        QCOMPARE(open.page().geometry(), list.geometry());
        open.choose(1);
        QVERIFY(!open.page().isVisible());
        QVERIFY(list.isVisible());
    }

    void everyVisitStartsAnew()
    {
        OpenPage open;
        for (int visit = 0; visit < 2; ++visit) {
            QCOMPARE(open.category().currentText(), "General");
            QCOMPARE(open.category().currentIndex(), 3);
            QCOMPARE(open.box("txtName").text(), "New");
            QCOMPARE(open.box("txtUrl").text(), "http://");
            QCOMPARE(open.box("txtHead").text(), "");
            open.category().setEditText("Mine");
            for (const char* box : {"txtName", "txtUrl", "txtHead"})
                open.box(box).setText("typed");
            open.choose(1);
            open.choose(0);
        }
    }

    void theChosenOptionWipesNothing()
    {
        OpenPage open;
        open.box("txtName").setText("typed");
        open.choose(0);
        QCOMPARE(open.box("txtName").text(), "typed");
    }

    void theKeyboardChoosesPages()
    {
        OpenPage open;
        auto& add = open.main.part<QRadioButton>("opt(0)");
        auto& list = open.main.part<QRadioButton>("opt(1)");
        add.setFocus();
        QTest::keyClick(&add, Qt::Key_Right);
        QVERIFY(list.isChecked());
        QVERIFY(!open.page().isVisible());
        QTest::keyClick(&list, Qt::Key_Left);
        QVERIFY(open.page().isVisible());
    }

    void inALowWindowItScrolls()
    {
        OpenPage open;
        const int tall = open.box("txtName").height();
        open.main.made().resize(open.main.made().width(), 200);
        QTRY_VERIFY(open.page().height() < 180);
        QCOMPARE(open.box("txtName").height(), tall);
        QVERIFY(open.page().verticalScrollBar()->maximum() > 0);
        open.of<QWidget>("cmdAdd").setFocus(Qt::TabFocusReason);
        open.page().ensureWidgetVisible(&open.of<QWidget>("cmdAdd"));
        QVERIFY(!open.of<QWidget>("cmdAdd").visibleRegion().isEmpty());
    }

    void theBoxHoldsTheDesignCategoriesAndTheLists()
    {
        OpenPage open;
        const QStringList expected = {"Animals", "Buildings", "Cities", "General", "Interest",
                                      "People",  "Science",   "Sights", "Traffic", "Owls"};
        for (int visit = 0; visit < 2; ++visit) {
            QStringList names;
            for (int i = 0; i < open.category().count(); ++i)
                names.append(open.category().itemText(i));
            QCOMPARE(names, expected);
            open.choose(1);
            open.choose(0);
        }
    }

    void hidingTheListHidesThePage()
    {
        OpenPage open;
        open.main.entry("mnuViewList").trigger();
        QVERIFY(!open.page().isVisible());
        QVERIFY(!open.main.part<QWidget>("opt(0)").isVisible());
        // Shown again, it is always the list.
        open.main.entry("mnuViewList").trigger();
        QVERIFY(!open.page().isVisible());
        QVERIFY(open.main.part<QWidget>("cList").isVisible());
        QVERIFY(open.main.part<QRadioButton>("opt(1)").isChecked());
    }

    void aHeaderKeepsTheCameraFromTheDirectory()
    {
        OpenPage open;
        auto& tick = open.of<QCheckBox>("chkAdd");
        QVERIFY(!tick.isChecked() && tick.isEnabled());
        tick.click();
        QTest::keyClicks(&open.box("txtHead"), "X");
        QVERIFY(!tick.isEnabled());
        QVERIFY(tick.isChecked());
        QTest::keyClick(&open.box("txtHead"), Qt::Key_Backspace);
        QVERIFY(tick.isEnabled());
        QVERIFY(tick.isChecked());
    }

    void theTickGoesWithEachVisit()
    {
        OpenPage open;
        auto& tick = open.of<QCheckBox>("chkAdd");
        tick.click();
        QVERIFY(tick.isChecked());
        open.choose(1);
        open.choose(0);
        QVERIFY(!tick.isChecked());
        QVERIFY(tick.isEnabled());
    }

    void whatIsMissingIsSaid_data()
    {
        const Rows<QStringList, QString, QString> row("emptied", "title", "text");
        const QString category = "Please choose or create a catagory.";
        row("the category", {"cmbCat"}, "Catagory", category);
        row("the name", {"txtName"}, "Name", "Please choose a Name.");
        row("the address", {"txtUrl"}, "URL", "Please choose a URL.");
        row("name and address", {"txtName", "txtUrl"}, "Name", "Please choose a Name.");
        row("category and name", {"cmbCat", "txtName"}, "Catagory", category);
        row("all", {"cmbCat", "txtName", "txtUrl"}, "Catagory", category);
    }

    void whatIsMissingIsSaid()
    {
        QFETCH(QStringList, emptied);
        QFETCH(QString, title);
        QFETCH(QString, text);
        OpenPage open;
        for (const QString& name : std::as_const(emptied)) {
            if (name == "cmbCat")
                open.category().setEditText("");
            else
                open.box(qPrintable(name)).clear();
        }
        open.addIt();
        auto* box = openDialog<QMessageBox>();
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), title);
        QCOMPARE(box->text(), text);
        QCOMPARE(box->icon(), QMessageBox::Information);
        box->button(QMessageBox::Ok)->click();
        QCoreApplication::processEvents();
        for (const QWidget* window : QApplication::topLevelWidgets())
            QVERIFY(!(qobject_cast<const QMessageBox*>(window) && window->isVisible()));
        QVERIFY(open.page().isVisible());
        // The keyboard is where something is missing.
        QTRY_COMPARE(QApplication::activeWindow(), &open.main.made());
        QTRY_COMPARE(QApplication::focusWidget(), &open.of<QWidget>(qPrintable(emptied.first())));
        QVERIFY(!open.saved().contains("New"));
    }

    void theCameraJoinsTheList_data()
    {
        const Rows<QString, QString, QByteArray> row("category", "header", "triple");
        row("as it stands", "General", "", "General\xFFNew\xFFhttp://");
        row("a new category, a header", "My own", "Cookie: a=1",
            "My own\xFFNew\xFFhttp://\x01"
            "Cookie: a=1");
    }

    void theCameraJoinsTheList()
    {
        QFETCH(QString, category);
        QFETCH(QString, header);
        QFETCH(QByteArray, triple);
        OpenPage open;
        open.category().setEditText(category);
        open.box("txtHead").setText(header);
        open.addIt();
        QVERIFY(!open.page().isVisible());
        QVERIFY(open.main.part<QWidget>("cList").isVisible());
        QVERIFY(open.main.part<QRadioButton>("opt(1)").isChecked());
        QVERIFY(open.saved().endsWith("\xFF" + triple + "\r\n"));
    }

    void whatIsTypedIsCleaned_data()
    {
        const Rows<QString, QString, QByteArray> row("url", "header", "key");
        const QByteArray login = "Authorization: Basic bWU6c2VjcmV0";
        row("blanks around", "  cam/a.jpg ", "  X: 1 ", "cam/a.jpg\1X: 1");
        row("scheme twice", "http://http://cam/a.jpg", "", "http://cam/a.jpg");
        row("secure behind the scheme that was there", "http://https://cam/a.jpg", "",
            "https://cam/a.jpg");
        row("user and password", "http://me:secret@cam:81/a.jpg", "",
            "http://cam:81/a.jpg\1" + login);
        row("user and a header", "me:secret@cam/a.jpg", "X: 1", "cam/a.jpg\1X: 1");
    }

    void whatIsTypedIsCleaned()
    {
        QFETCH(QString, url);
        QFETCH(QString, header);
        QFETCH(QByteArray, key);
        OpenPage open;
        open.category().setEditText(" My own ");
        open.box("txtName").setText("  Pier 39 ");
        open.box("txtUrl").setText(url);
        open.box("txtHead").setText(header);
        open.addIt();
        QVERIFY(!open.page().isVisible());
        QVERIFY(open.saved().endsWith("\xFFMy own\xFFPier 39\xFF" + key + "\r\n"));
    }

    void aCategoryOfTheListStaysAsItIs()
    {
        OpenPage open(" Old ones \xFFHarbour\xFFURL1\r\n");
        open.category().setEditText(" Old ones ");
        open.addIt();
        QVERIFY(open.saved().endsWith("\xFF Old ones \xFFNew\xFFhttp://\r\n"));
    }

    void blanksAreNothing_data()
    {
        const Rows<QString, QString> row("box", "title");
        row("the category", "cmbCat", "Catagory");
        row("the name", "txtName", "Name");
        row("the address", "txtUrl", "URL");
    }

    void blanksAreNothing()
    {
        QFETCH(QString, box);
        OpenPage open;
        if (box == "cmbCat")
            open.category().setEditText("  ");
        else
            open.box(qPrintable(box)).setText("  ");
        open.addIt();
        QTEST(answerMessage(QMessageBox::Ok).title, "title");
        QVERIFY(open.page().isVisible());
    }

    void otherSchemesAreTold()
    {
        OpenPage open;
        const QByteArray before = contentOf(open.main.path("list.dat"));
        open.box("txtUrl").setText("rtsp://cam/live");
        open.addIt();
        const auto message = answerMessage(QMessageBox::Ok);
        QCOMPARE(message.title, "Pevora");
        QCOMPARE(message.text, "Only http:// and https:// addresses can be shown.");
        QCOMPARE(message.icon, int(QMessageBox::Information));
        // To be mended; the list is as it was.
        QVERIFY(open.page().isVisible());
        QCOMPARE(open.box("txtUrl").text(), "rtsp://cam/live");
        QCOMPARE(open.saved(), before);
    }

    void aPublicCameraIsOffered()
    {
        OpenPage open;
        open.box("txtUrl").setText("cam.example/a.jpg");
        open.of<QCheckBox>("chkAdd").click();
        open.addIt();
        QCOMPARE(open.offered, QStringList("cam.example/a.jpg"));
        QVERIFY(!open.main.made().findChild<QMessageBox*>());
        QVERIFY(open.saved().endsWith("\xFFNew\xFF"
                                      "cam.example/a.jpg\r\n"));
    }

    void aPrivateCameraIsOfferedAfterAQuestion_data()
    {
        const Rows<QString, QByteArray> row("url", "key");
        row("a password", "me:secret@cam/a.jpg", "cam/a.jpg\1Authorization: Basic bWU6c2VjcmV0");
        row("a private host", "http://192.168.1.5:8080/a.jpg", "http://192.168.1.5:8080/a.jpg");
        row("this machine", "localhost/a.jpg", "localhost/a.jpg");
    }

    void aPrivateCameraIsOfferedAfterAQuestion()
    {
        QFETCH(QString, url);
        QFETCH(QByteArray, key);
        for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
            OpenPage open;
            open.box("txtUrl").setText(url);
            open.of<QCheckBox>("chkAdd").click();
            open.addIt();
            auto* box = openDialog<QMessageBox>();
            QVERIFY(box);
            QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
            QCOMPARE(open.offered, QStringList());
            const auto question = answerMessage(answer);
            QCOMPARE(question.title, "Pevora");
            QCOMPARE(question.text, "This address is private. Offer it to the internet database "
                                    "all the same?");
            QCOMPARE(question.icon, int(QMessageBox::Question));
            QCOMPARE(open.offered.size(), answer == QMessageBox::Yes ? 1 : 0);
            // Either way it is in the list.
            QVERIFY(!open.page().isVisible());
            QVERIFY(open.saved().endsWith("\xFFNew\xFF" + key + "\r\n"));
        }
    }

    void withoutATickThereIsNoQuestion()
    {
        OpenPage open;
        open.box("txtUrl").setText("192.168.1.5/a.jpg");
        open.addIt();
        QVERIFY(!open.page().isVisible());
        QVERIFY(!open.main.made().findChild<QMessageBox*>());
        QCOMPARE(open.offered, QStringList());
    }

    void aKeyThatIsThereKeepsWhatWasTyped()
    {
        OpenPage open;
        open.category().setEditText("My own");
        open.box("txtName").setText("Pier");
        open.box("txtUrl").setText("URL1");
        open.addIt();
        QCOMPARE(answerMessage(QMessageBox::Ok).text, "Cam is already in your list.");
        QVERIFY(open.page().isVisible());
        QVERIFY(open.main.part<QRadioButton>("opt(0)").isChecked());
        QCOMPARE(open.category().currentText(), "My own");
        QCOMPARE(open.box("txtName").text(), "Pier");
        QCOMPARE(open.box("txtUrl").text(), "URL1");
        open.box("txtUrl").setText("URL9");
        open.addIt();
        QVERIFY(!open.page().isVisible());
        QVERIFY(open.saved().endsWith("\xFFMy own\xFFPier\xFFURL9\r\n"));
    }

    void enterAddsIt()
    {
        OpenPage open;
        open.box("txtUrl").setText("http://cam.example/");
        QTest::keyClick(&open.box("txtName"), Qt::Key_Return);
        QVERIFY(!open.page().isVisible());
        QVERIFY(open.saved().contains("General\xFFNew\xFFhttp://cam.example/\r\n"));
    }

    void enterDoesNothingWithoutAnAddress_data()
    {
        const Rows<QString> row("url");
        row("as it stands", "http://");
        row("blanks", " HTTP:// ");
    }

    void enterDoesNothingWithoutAnAddress()
    {
        QFETCH(QString, url);
        OpenPage open;
        open.box("txtUrl").setText(url);
        const QByteArray before = contentOf(open.main.path("list.dat"));
        for (QLineEdit* box : {open.category().lineEdit(), &open.box("txtName"),
                               &open.box("txtUrl"), &open.box("txtHead")}) {
            QTest::keyClick(box, Qt::Key_Return);
            QVERIFY(open.page().isVisible());
            QVERIFY(!open.main.made().findChild<QMessageBox*>());
        }
        // An empty one is told of.
        open.box("txtUrl").clear();
        QTest::keyClick(&open.box("txtName"), Qt::Key_Return);
        QCOMPARE(answerMessage(QMessageBox::Ok).text, "Please choose a URL.");
        QCOMPARE(open.saved(), before);
    }

    void aPastedKeyFillsBothBoxes()
    {
        OpenPage open;
        QGuiApplication::clipboard()->setText("host/x.jpg\x01X: 1");
        open.box("txtUrl").selectAll();
        QTest::keySequence(&open.box("txtUrl"), QKeySequence::Paste);
        QCOMPARE(open.box("txtUrl").text(), "host/x.jpg");
        QCOMPARE(open.box("txtHead").text(), "X: 1");
        QVERIFY(!open.of<QCheckBox>("chkAdd").isEnabled());
    }

    void onlyTheLabelOfTheHeaderIsALink()
    {
        OpenPage open;
        const QSignalSpy wanted(&open.page(), &AddPanel::HeaderHelpWanted);
        for (const char* label : {"lbl(0)", "lbl(1)", "lbl(2)"})
            QTest::mouseClick(&open.of<QLabel>(label), Qt::LeftButton);
        QCOMPARE(wanted.count(), 0);
        QTest::mouseClick(&open.of<LinkLabel>("lbl(3)"), Qt::LeftButton);
        QCOMPARE(wanted.count(), 1);
    }

    void itSaysWhatItAlwaysSaid()
    {
        OpenPage open;
        QCOMPARE(open.of<QLabel>("lbl(0)").text(), "Category:");
        QCOMPARE(open.of<QLabel>("lbl(1)").text(), "Url: (*.bmp,*.gif,*.jpg)");
        QCOMPARE(open.of<QLabel>("lbl(2)").text(), "Name:");
        QCOMPARE(open.of<QLabel>("lbl(3)").text(), "Extra Header: (ie. Cookie)");
        QCOMPARE(open.of<QPushButton>("cmdAdd").text(), "Add It");
        QCOMPARE(open.of<QCheckBox>("chkAdd").text(), "Add to internet database.");
    }
};

QTEST_MAIN(AddPanelTest)
#include "tst_AddPanel.moc"
