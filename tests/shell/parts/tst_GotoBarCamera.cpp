// The camera that the goto bar stands for: the address that is shown, and the key behind it.

#include "support/Dialogs.h"
#include "support/Rows.h"
#include "support/ShownBar.h"

#include <QMessageBox>
#include <QMouseEvent>

class GotoBarCameraTest : public QObject
{
    Q_OBJECT
private slots:
    void itShowsTheAddressAndHoldsTheKey_data()
    {
        const Rows<QString, QString> row("key", "text");
        row("host and path", "cam/a.jpg", "http://cam/a.jpg");
        row("port", "cam:8080/a.jpg", "http://cam:8080/a.jpg");
        row("extra header", "cam:8080/a.jpg\1Cookie: a=1", "http://cam:8080/a.jpg");
        row("scheme", "http://cam/a.jpg\1Cookie: a=1", "http://cam/a.jpg");
        row("scheme in capitals", "HTTP://cam/a.jpg", "http://cam/a.jpg");
        row("secure", "https://cam:8443/a.jpg\1X: 1", "https://cam:8443/a.jpg");
        row("secure in capitals", "HTTPS://Cam/A.jpg", "https://Cam/A.jpg");
        row("IPv6", "[::1]:81/a.jpg\1X: 1", "http://[::1]:81/a.jpg");
    }

    void itShowsTheAddressAndHoldsTheKey()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        for (const auto show : {&GotoBar::mirror, &GotoBar::showNow}) {
            ShownBar b;
            // A camera of the list whose name reads so is another one.
            b.list.AddCam(text, "wrong", "Sights");
            (b.bar.*show)(key);
            QCOMPARE(b.bar.currentText(), text);
            QTest::keyClick(&b.bar, Qt::Key_Return);
            QCOMPARE(b.lastChosen(), key);
            QCOMPARE(b.bar.currentText(), text);
            // Once more, and typed by hand.
            QTest::keyClick(&b.bar, Qt::Key_Return);
            QCOMPARE(b.lastChosen(), key);
            b.type("x");
            QTest::keyClick(&b.bar, Qt::Key_Backspace);
            b.type(text);
            QTest::keyClick(&b.bar, Qt::Key_Return);
            QCOMPARE(b.lastChosen(), key);
            QCOMPARE(b.entries(), (QStringList{text, text, text}));
        }
    }

    void anEditedAddressIsWhatWasTyped()
    {
        ShownBar b;
        b.bar.mirror("cam:8080/a.jpg\1Cookie: a=1");
        QTest::keyClick(&b.bar, Qt::Key_End);
        QTest::keyClick(&b.bar, Qt::Key_Backspace);
        QTest::keyClick(&b.bar, Qt::Key_Return);
        QCOMPARE(b.lastChosen(), "http://cam:8080/a.jp");
        b.bar.mirror(""); // a picture from a file
        QCOMPARE(b.bar.currentText(), "http://");
        QTest::keyClick(&b.bar, Qt::Key_End);
        b.type("cam");
        QTest::keyClick(&b.bar, Qt::Key_Return);
        QCOMPARE(b.lastChosen(), "http://cam");
    }

    void theSameAddressMirroredAgainLeavesCaretAndSelection()
    {
        ShownBar b;
        b.bar.mirror("cam/a.jpg\1X: 1");
        b.bar.lineEdit()->setSelection(7, 3);
        b.bar.mirror("cam/a.jpg\1X: 2");
        QCOMPARE(b.bar.lineEdit()->selectedText(), "cam");
        QTest::keyClick(&b.bar, Qt::Key_Return);
        QCOMPARE(b.lastChosen(), "cam/a.jpg\1X: 2");
    }

    void anEntryKeepsItsKey()
    {
        ShownBar b;
        b.enter("me:secret@cam/a.jpg");
        QCOMPARE(b.lastChosen(), "cam/a.jpg\1Authorization: Basic bWU6c2VjcmV0");
        QCOMPARE(b.bar.currentText(), "cam/a.jpg");
        QCOMPARE(b.entries(), QStringList{"cam/a.jpg"});
        b.enter("Tower");
        b.chosen.clear();
        b.bar.showPopup();
        QTRY_VERIFY(b.bar.view()->isVisible());
        b.bar.view()->setCurrentIndex(b.bar.model()->index(0, 0));
        QTest::keyClick(b.bar.view(), Qt::Key_Return);
        QTRY_COMPARE(b.chosen.count(), 1);
        QCOMPARE(b.lastChosen(), "cam/a.jpg\1Authorization: Basic bWU6c2VjcmV0");
        // What was chosen is what it stands for now.
        QTest::keyClick(&b.bar, Qt::Key_Return);
        QCOMPARE(b.lastChosen(), "cam/a.jpg\1Authorization: Basic bWU6c2VjcmV0");
        b.type("xy");
        QTest::keyClick(&b.bar, Qt::Key_Escape);
        QCOMPARE(b.bar.currentText(), "cam/a.jpg");
    }

    void aNameIsLookedUpAnewEachTime()
    {
        ShownBar b;
        b.enter("Pier");
        QCOMPARE(b.lastChosen(), "Pier");
        QCOMPARE(b.bar.currentText(), "Pier");
        b.enter("Harb");
        QCOMPARE(b.lastChosen(), "cam.example/h.jpg");
        b.list.LoadFile(); // the cameras that come with the program
        b.list.AddCam("Harbour", "cam.example/new.jpg", "Cities");
        QTest::keyClick(&b.bar, Qt::Key_Return);
        QCOMPARE(b.lastChosen(), "cam.example/new.jpg");
    }

    void escapeBringsBackWhatItStoodFor()
    {
        ShownBar b;
        b.type("xy");
        QTest::keyClick(&b.bar, Qt::Key_Escape);
        QCOMPARE(b.bar.currentText(), ""); // nothing so far
        b.bar.mirror("cam/0");
        b.bar.lineEdit()->selectAll();
        QTest::keyClick(&b.bar, Qt::Key_Escape);
        QCOMPARE(b.bar.currentText(), "http://cam/0");
        QVERIFY(!b.bar.lineEdit()->hasSelectedText());
        b.bar.mirror("cam/1");
        b.bar.lineEdit()->selectAll();
        b.type("Har");
        QTest::keyClick(&b.bar, Qt::Key_Escape);
        QCOMPARE(b.bar.currentText(), "http://cam/1");
        QVERIFY(!b.bar.lineEdit()->hasSelectedText());
        // Also when the text was left alone for a while.
        b.bar.lineEdit()->selectAll();
        b.type("xy");
        b.other.setFocus();
        QCOMPARE(b.bar.currentText(), "xy");
        b.bar.setFocus();
        QTest::keyClick(&b.bar, Qt::Key_Escape);
        QCOMPARE(b.bar.currentText(), "http://cam/1");
        // And what was confirmed last.
        b.enter("Tower");
        b.type("xy");
        QTest::keyClick(&b.bar, Qt::Key_Escape);
        QCOMPARE(b.bar.currentText(), "Tower");
        b.enter("cam/new");
        b.type("xy");
        QTest::keyClick(&b.bar, Qt::Key_Escape);
        QCOMPARE(b.bar.currentText(), "cam/new");
        QCOMPARE(b.chosen.count(), 2);
    }

    void aClickFromElsewhereSelectsAll()
    {
        ShownBar b;
        b.bar.mirror("cam/a.jpg");
        b.other.setFocus();
        QTest::mouseClick(b.bar.lineEdit(), Qt::LeftButton);
        QTRY_COMPARE(b.bar.lineEdit()->selectedText(), "http://cam/a.jpg");
        QVERIFY(b.bar.hasFocus());
        // The next one sets the caret, as anywhere.
        QTest::mouseClick(b.bar.lineEdit(), Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(!b.bar.lineEdit()->hasSelectedText());
    }

    void onlyALeftClickDoesSo()
    {
        for (const auto button : {Qt::RightButton, Qt::MiddleButton}) {
            ShownBar b;
            b.bar.mirror("cam/a.jpg");
            b.other.setFocus();
            b.bar.lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
            QTest::mouseClick(b.bar.lineEdit(), button);
            QVERIFY(b.bar.hasFocus());
            QCoreApplication::processEvents();
            QVERIFY(!b.bar.lineEdit()->hasSelectedText());
            // Nor does a later one: the bar has the keyboard by then.
            QTest::mouseClick(b.bar.lineEdit(), Qt::LeftButton);
            QCoreApplication::processEvents();
            QVERIFY(!b.bar.lineEdit()->hasSelectedText());
        }
    }

    void whatTheMouseSelectsStays()
    {
        ShownBar b;
        b.bar.mirror("cam/a.jpg");
        b.other.setFocus();
        QLineEdit* const box = b.bar.lineEdit();
        const QPoint left(4, box->height() / 2);
        const QPoint right = left + QPoint(box->fontMetrics().horizontalAdvance("http"), 0);
        QTest::mousePress(box, Qt::LeftButton, {}, left);
        QMouseEvent drag(QEvent::MouseMove, right, box->mapToGlobal(right), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &drag);
        QTest::mouseRelease(box, Qt::LeftButton, {}, right);
        QCoreApplication::processEvents();
        QVERIFY(box->hasSelectedText());
        QVERIFY(QString("http:").startsWith(box->selectedText()));
    }

    void whatIsTypedIsCleaned_data()
    {
        const Rows<QString, QString, QString> row("typed", "key", "text");
        row("blanks around a name", "  Tower ", "cam.example/t.jpg", "Tower");
        row("blanks of a name", " Blank ", "cam.example/b.jpg", " Blank ");
        row("blanks around an address", " cam/x.jpg ", "cam/x.jpg", "cam/x.jpg");
        row("blanks before a scheme", "  http://cam/x.jpg", "http://cam/x.jpg", "http://cam/x.jpg");
        row("scheme twice", "http://http://cam/x.jpg", "http://cam/x.jpg", "http://cam/x.jpg");
        row("user and password", "http://me:secret@cam:81/x.jpg",
            "http://cam:81/x.jpg\1Authorization: Basic bWU6c2VjcmV0", "http://cam:81/x.jpg");
        row("a whole key", "cam/x.jpg\1Cookie: a=1", "cam/x.jpg\1Cookie: a=1", "cam/x.jpg");
    }

    void whatIsTypedIsCleaned()
    {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        ShownBar b;
        b.list.AddCam(" Blank ", "cam.example/b.jpg", "Sights");
        b.enter(typed);
        QTEST(b.lastChosen(), "key");
        QCOMPARE(b.bar.currentText(), text);
        QCOMPARE(b.entries(), QStringList{text});
        // Enter once more chooses the same.
        QTest::keyClick(&b.bar, Qt::Key_Return);
        QTEST(b.lastChosen(), "key");
    }

    void whatIsEmptyButForBlanksChoosesNothing()
    {
        ShownBar b;
        for (const char* typed : {"   ", "\1X: 1", " \1 "}) {
            b.enter(typed);
            QCOMPARE(b.chosen.count(), 0);
            QVERIFY(b.entries().isEmpty());
        }
    }

    void otherSchemesAreTold()
    {
        ShownBar b;
        b.bar.mirror("cam/1");
        b.bar.lineEdit()->selectAll();
        b.type("ftp://cam/a.jpg");
        QTest::keyClick(&b.bar, Qt::Key_Return);
        const auto message = answerMessage(QMessageBox::Ok);
        QCOMPARE(message.title, "Pevora");
        QCOMPARE(message.text, "Only http:// and https:// addresses can be shown.");
        QCOMPARE(message.icon, int(QMessageBox::Information));
        QCOMPARE(b.chosen.count(), 0);
        QVERIFY(b.entries().isEmpty());
        // To be mended, or given up.
        QCOMPARE(b.bar.currentText(), "ftp://cam/a.jpg");
        b.bar.setFocus();
        QTest::keyClick(&b.bar, Qt::Key_Escape);
        QCOMPARE(b.bar.currentText(), "http://cam/1");
        // A camera may be called so.
        b.list.AddCam("rtsp://cam", "cam.example/r.jpg", "Sights");
        b.enter("rtsp://cam");
        QCOMPARE(b.lastChosen(), "cam.example/r.jpg");
    }
};

QTEST_MAIN(GotoBarCameraTest)
#include "tst_GotoBarCamera.moc"
