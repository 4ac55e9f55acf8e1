// The properties of a camera: what the window shows, and what "Update" and "Cancel" make of it.

#include "camlist/frmEdit.h"
#include "support/Dialogs.h"
#include "support/Rows.h"
#include "support/ScratchFile.h"
#include "support/ShownList.h"

#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {

/// The list with its editor open on one camera.
class OpenEditor
{
public:
    explicit OpenEditor(const QString& camera, const QByteArray& list = List)
    {
        shown.load(list);
        // Without its menu, whose closing takes the keyboard to and fro among the windows.
        shown.tree().select(shown.node(camera));
        shown.entry("mnuEdit").trigger();
        editor = shown.list().window()->findChild<frmEdit*>();
        if (!editor || !waitForActive(editor))
            qFatal("no editor opens");
    }

    QLineEdit& box(const QString& name) const { return *editor->findChild<QLineEdit*>(name); }
    QComboBox& category() const { return *editor->findChild<QComboBox*>("cmbCat"); }
    void press(const QString& button) const
    {
        QTest::mouseClick(editor->findChild<QPushButton*>(button), Qt::LeftButton);
    }
    /// Replaces what the box holds by typing.
    static void type(QLineEdit& box, const QString& text)
    {
        box.selectAll();
        QTest::keyClick(&box, Qt::Key_Delete);
        QTest::keyClicks(&box, text);
    }
    QByteArray saved()
    {
        shown.list().SaveFile();
        return contentOf(shown.path());
    }

    static inline const QByteArray List = "Cities\377Harbour\377URL1\377Sights\377Tower\377"
                                          "URL2\1Cookie: a=1\377Sights\377Bridge\377URL3\r\n";
    ShownList shown;
    QPointer<frmEdit> editor;
};

} // namespace

class frmEditTest : public QObject
{
    Q_OBJECT
private slots:
    void theMenuOpensIt()
    {
        ShownList shown;
        shown.load(OpenEditor::List);
        shown.choose("Tower", "mnuEdit");
        const auto* editor = shown.window().findChild<frmEdit*>();
        QVERIFY(editor && editor->isVisible());
        QCOMPARE(editor->windowTitle(), "Tower Properties");
    }

    void itShowsTheCamera()
    {
        const OpenEditor open("Tower");
        QCOMPARE(open.editor->windowTitle(), "Tower Properties");
        QVERIFY(open.editor->isModal());
        QCOMPARE(open.category().currentText(), "Sights");
        QCOMPARE(open.category().count(), 2);
        QCOMPARE(open.category().itemText(0), "Cities");
        QCOMPARE(open.category().itemText(1), "Sights");
        QCOMPARE(open.box("txtName").text(), "Tower");
        QCOMPARE(open.box("txtUrl").text(), "URL2");
        QCOMPARE(open.box("txtExtra").text(), "Cookie: a=1");
    }

    void aKeyWithoutAHeaderIsTheAddress()
    {
        const OpenEditor open("Harbour");
        QCOMPARE(open.box("txtUrl").text(), "URL1");
        QCOMPARE(open.box("txtExtra").text(), "");
    }

    void itSaysWhatItAlwaysSaid()
    {
        const OpenEditor open("Tower");
        QStringList labels;
        for (const auto* label : open.editor->findChildren<QLabel*>())
            labels.append(label->text());
        QCOMPARE(labels, QStringList({"Catagory: ", "Name: ", "Url: ", "Extra: "}));
        QCOMPARE(open.editor->findChild<QPushButton*>("cmdGo")->text(), "Update");
        QCOMPARE(open.editor->findChild<QPushButton*>("cmdCan")->text(), "Cancel");

        const OpenEditor broken("a  b", "C\377a\r\nb\377k");
        QCOMPARE(broken.editor->windowTitle(), "a  b Properties");
        const OpenEditor odd("a[*]&b", "C\377a[*]&b\377k");
        QCOMPARE(odd.editor->windowTitle(), "a[*][*]&b Properties"); // shown with one
    }

    void aCategoryHasNoProperties()
    {
        ShownList shown;
        shown.load(OpenEditor::List);
        shown.tree().select(shown.node("Sights"));
        QVERIFY(!shown.entry("mnuEdit").isEnabled());
        shown.entry("mnuEdit").trigger();
        QVERIFY(!shown.window().findChild<frmEdit*>());
    }

    void updatingTheNameMovesTheCameraToTheEnd()
    {
        OpenEditor open("Tower");
        OpenEditor::type(open.box("txtName"), "High Tower");
        open.press("cmdGo");
        QTRY_VERIFY(!open.editor);
        QCOMPARE(open.saved(), "Cities\377Harbour\377URL1\377Sights\377Bridge\377URL3\377Sights\377"
                               "High Tower\377URL2\1Cookie: a=1\r\n");
        QCOMPARE(open.shown.all().last(), "Sights/High Tower");
        QCOMPARE(open.shown.tree().selected(), open.shown.node("High Tower"));
    }

    void aNewCategoryComesToTheEnd()
    {
        const QByteArray list = OpenEditor::List.chopped(2) + "\xFFZoos\xFFOwl\xFFURL4\r\n";
        OpenEditor open("Tower", list);
        OpenEditor::type(*open.category().lineEdit(), "Castles");
        open.press("cmdGo");
        QCOMPARE(open.shown.all(),
                 QStringList({"Cities", "Cities/Harbour", "Sights", "Sights/Bridge", "Zoos",
                              "Zoos/Owl", "Castles", "Castles/Tower"}));
    }

    void theOldCategoryStaysEmpty()
    {
        OpenEditor open("Harbour");
        open.category().setCurrentIndex(1);
        open.press("cmdGo");
        QCOMPARE(open.shown.all(), QStringList({"Cities", "Sights", "Sights/Tower", "Sights/Bridge",
                                                "Sights/Harbour"}));
    }

    void theHeaderJoinsTheAddress_data()
    {
        const Rows<QString, QString, QString> row("camera", "extra", "key");
        row("another", "Tower", "Cookie: b=2", "URL2\1Cookie: b=2");
        row("taken away", "Tower", "", "URL2");
        row("given", "Bridge", "X: 1", "URL3\x01X: 1");
    }

    void theHeaderJoinsTheAddress()
    {
        QFETCH(QString, camera);
        QFETCH(QString, extra);
        OpenEditor open(camera);
        OpenEditor::type(open.box("txtExtra"), extra);
        open.press("cmdGo");
        QTEST(open.shown.list().ReturnUrlViaName(camera), "key");
    }

    void whatIsTypedIsCleaned_data()
    {
        const Rows<QString, QString, QString> row("url", "extra", "key");
        row("blanks around", "  cam/a.jpg ", " X: 1 ", "cam/a.jpg\1X: 1");
        row("scheme twice", "http://http://cam/a.jpg", "", "http://cam/a.jpg");
        row("user and password", "me:secret@cam/a.jpg", "",
            "cam/a.jpg\1Authorization: Basic bWU6c2VjcmV0");
        row("another password", "me:secret@cam/a.jpg", "Authorization: Basic b2xk",
            "cam/a.jpg\1Authorization: Basic bWU6c2VjcmV0");
        row("user and a header", "me:secret@cam/a.jpg", "X: 1", "cam/a.jpg\1X: 1");
    }

    void whatIsTypedIsCleaned()
    {
        QFETCH(QString, url);
        QFETCH(QString, extra);
        OpenEditor open("Bridge");
        OpenEditor::type(*open.category().lineEdit(), " My own ");
        OpenEditor::type(open.box("txtName"), " Ferry ");
        OpenEditor::type(open.box("txtUrl"), url);
        OpenEditor::type(open.box("txtExtra"), extra);
        open.press("cmdGo");
        QTRY_VERIFY(!open.editor);
        QCOMPARE(open.shown.all().last(), "My own/Ferry");
        QTEST(open.shown.list().ReturnUrlViaName("Ferry"), "key");
    }

    void otherSchemesAreTold()
    {
        OpenEditor open("Bridge");
        OpenEditor::type(open.box("txtUrl"), "ftp://cam/a.jpg");
        open.press("cmdGo");
        const auto message = answerMessage(QMessageBox::Ok);
        QCOMPARE(message.title, "Pevora");
        QCOMPARE(message.text, "Only http:// and https:// addresses can be shown.");
        QCOMPARE(message.icon, int(QMessageBox::Information));
        // To be mended, or given up; the list is as it was.
        QVERIFY(open.editor && open.editor->isVisible());
        QCOMPARE(open.box("txtUrl").text(), "ftp://cam/a.jpg");
        QCOMPARE(open.saved(), OpenEditor::List);
        OpenEditor::type(open.box("txtUrl"), "cam/a.jpg");
        open.press("cmdGo");
        QTRY_VERIFY(!open.editor);
        QCOMPARE(open.shown.list().ReturnUrlViaName("Bridge"), "cam/a.jpg");
    }

    void aKeyThatIsNotTouchedStays()
    {
        const QByteArray key = "ftp://me:secret@cam/a.jpg ";
        OpenEditor open(" Odd ", " C \377 Odd \377" + key + "\r\n");
        open.press("cmdGo");
        QTRY_VERIFY(!open.editor);
        QCOMPARE(open.saved(), " C \377 Odd \377" + key + "\r\n");

        OpenEditor named(" Odd ", "C\377 Odd \377" + key + "\r\n");
        OpenEditor::type(named.box("txtName"), "Even");
        named.press("cmdGo");
        QTRY_VERIFY(!named.editor);
        QCOMPARE(named.saved(), "C\377Even\377" + key + "\r\n");
    }

    void aKeyThatIsTakenIsRefused_data()
    {
        const Rows<QString, QString> row("category", "url");
        row("another camera's", "Sights", "URL1");
        row("another camera's, in another category", "Cities", "URL1");
        row("a category's name", "Sights", "Cities");
        row("the name of its new category", "Castles", "Castles");
        row("its category is another camera's", "URL1", "URL3");
    }

    void aKeyThatIsTakenIsRefused()
    {
        QFETCH(QString, category);
        QFETCH(QString, url);
        OpenEditor open("Bridge");
        OpenEditor::type(*open.category().lineEdit(), category);
        OpenEditor::type(open.box("txtName"), "Ferry");
        OpenEditor::type(open.box("txtUrl"), url);
        const QStringList before = open.shown.all();
        open.press("cmdGo");
        const auto message = answerMessage(QMessageBox::Ok);
        QCOMPARE(message.title, "Pevora");
        QCOMPARE(message.text, "Cam is already in your list.");
        QCOMPARE(message.icon, int(QMessageBox::Information));
        // To be mended: what was typed is there, and the camera in its place.
        QVERIFY(open.editor && open.editor->isVisible());
        QCOMPARE(open.category().currentText(), category);
        QCOMPARE(open.box("txtName").text(), "Ferry");
        QCOMPARE(open.box("txtUrl").text(), url);
        QCOMPARE(open.shown.all(), before);
        QCOMPARE(open.saved(), OpenEditor::List);
        OpenEditor::type(*open.category().lineEdit(), "Sights");
        OpenEditor::type(open.box("txtUrl"), "URL9");
        open.press("cmdGo");
        QTRY_VERIFY(!open.editor);
        QCOMPARE(open.shown.all(), QStringList({"Cities", "Cities/Harbour", "Sights",
                                                "Sights/Tower", "Sights/Ferry"}));
        QCOMPARE(open.shown.list().ReturnUrlViaName("Ferry"), "URL9");
    }

    void theCamerasOwnKeyIsNotTaken()
    {
        OpenEditor open("Harbour");
        OpenEditor::type(*open.category().lineEdit(), "URL1");
        OpenEditor::type(open.box("txtUrl"), "URL9");
        open.press("cmdGo");
        QTRY_VERIFY(!open.editor);
        QCOMPARE(open.shown.all().last(), "URL1/Harbour");
    }

    void cancellingChangesNothing_data()
    {
        const Rows<bool> row("byKey");
        row("by the button", false);
        row("by Escape", true);
    }

    void cancellingChangesNothing()
    {
        QFETCH(bool, byKey);
        OpenEditor open("Bridge");
        OpenEditor::type(open.box("txtName"), "Other");
        if (byKey)
            QTest::keyClick(open.editor.data(), Qt::Key_Escape);
        else
            open.press("cmdCan");
        QTRY_VERIFY(!open.editor);
        QCOMPARE(open.saved(), OpenEditor::List);
    }

    void enterUpdates()
    {
        OpenEditor open("Bridge");
        QTRY_VERIFY(open.box("txtName").hasFocus());
        QTest::keyClicks(&open.box("txtName"), "Ferry"); // all of the name is selected
        QTest::keyClick(&open.box("txtName"), Qt::Key_Return);
        QTRY_VERIFY(!open.editor);
        QCOMPARE(open.shown.all().last(), "Sights/Ferry");
    }

    void aPastedKeyFillsBothBoxes()
    {
        OpenEditor open("Bridge");
        QGuiApplication::clipboard()->setText("host/x.jpg\1Cookie: c=3");
        open.box("txtUrl").selectAll();
        QTest::keySequence(&open.box("txtUrl"), QKeySequence::Paste);
        QCOMPARE(open.box("txtUrl").text(), "host/x.jpg");
        QCOMPARE(open.box("txtExtra").text(), "Cookie: c=3");
        open.press("cmdGo");
        QCOMPARE(open.shown.list().ReturnUrlViaName("Bridge"), "host/x.jpg\1Cookie: c=3");
    }

    void whatIsTypedIsMadeFit()
    {
        OpenEditor open("Bridge");
        QGuiApplication::clipboard()->setText(QStringLiteral("a\u00FF\r\nb\1c"));
        for (QLineEdit* box :
             {&open.box("txtName"), &open.box("txtExtra"), open.category().lineEdit()}) {
            box->selectAll();
            QTest::keySequence(box, QKeySequence::Paste);
            QCOMPARE(box->text(), QStringLiteral("ay\u0308bc"));
        }
    }

    void whatIsNotTouchedStaysAsItWas()
    {
        const QByteArray name = "a\r\nb" + QByteArray(40'000, 'n') + "&<b>";
        const QByteArray list = "C\nD\xFF" + name + "\xFFURL1\x01X: 1\x01Y: 2\r\n";
        OpenEditor open(QString(name).replace('\r', ' ').replace('\n', ' ').left(10'000), list);
        open.press("cmdGo");
        QTRY_VERIFY(!open.editor);
        QVERIFY(open.saved() == list);
    }

    void aTypedCategoryIsNotFinishedForTheUser()
    {
        OpenEditor open("Bridge");
        OpenEditor::type(*open.category().lineEdit(), "cit");
        open.press("cmdGo");
        QCOMPARE(open.shown.all().last(), "cit/Bridge");
    }

    void aListReloadedBeneathLosesNothing()
    {
        OpenEditor open("Bridge");
        open.shown.list().LoadFile();
        OpenEditor::type(open.box("txtUrl"), "URL9");
        open.press("cmdGo");
        // The camera that was edited is no longer the one in the tree: both are there.
        QCOMPARE(open.shown.all(), QStringList({"Cities", "Cities/Harbour", "Sights",
                                                "Sights/Tower", "Sights/Bridge", "Sights/Bridge"}));
    }
};

QTEST_MAIN(frmEditTest)
#include "tst_frmEdit.moc"
