#include "cameras/TypedCamera.h"
#include "support/Rows.h"

class TypedCameraTest : public QObject
{
    Q_OBJECT
private slots:
    void whatIsTypedBecomesAKey_data()
    {
        const Rows<QString, QString> row("typed", "key");
        // As typed.
        row("nothing", "", "");
        row("address", "cam.example/a.jpg?x=1", "cam.example/a.jpg?x=1");
        row("plain scheme", "http://cam/a.jpg", "http://cam/a.jpg");
        row("plain scheme in capitals", "HTTP://Cam/A.jpg", "HTTP://Cam/A.jpg");
        row("secure scheme", "https://cam:8443/a.jpg", "https://cam:8443/a.jpg");
        row("port", "cam:8080/a.jpg", "cam:8080/a.jpg");
        row("port alone", "cam:8080", "cam:8080");
        row("IPv6", "[::1]:81/a.jpg", "[::1]:81/a.jpg");
        row("scheme alone", "http://", "http://");
        row("another address in the query", "cam/get?of=ftp://other/", "cam/get?of=ftp://other/");
        row("extra header", "cam/a.jpg\1Cookie: a=1", "cam/a.jpg\1Cookie: a=1");
        row("blank within", "cam/a b.jpg\1X: a b", "cam/a b.jpg\1X: a b");
        row("percent-encoded", "cam/a%20b.jpg#c", "cam/a%20b.jpg#c");
        // Blanks.
        row("blanks around", "  cam/a.jpg\t ", "cam/a.jpg");
        row("line end", "http://cam/a.jpg\r\n", "http://cam/a.jpg");
        row("unbreakable blank", QString(QChar(0xA0)) + "cam/a.jpg", "cam/a.jpg");
        row("blanks behind the scheme", "http://  cam/a.jpg", "http://cam/a.jpg");
        row("blanks around both halves", " cam/a.jpg \1 X: 1 ", "cam/a.jpg\1X: 1");
        row("blanks alone", " \t ", "");
        row("a header of blanks", "cam\1  ", "cam");
        // Schemes.
        row("scheme twice", "http://http://cam/a.jpg", "http://cam/a.jpg");
        row("scheme three times", "http://HTTP://http://cam", "http://cam");
        row("scheme twice, a blank between", "http:// http://cam", "http://cam");
        row("secure behind plain", "http://https://cam/a.jpg", "https://cam/a.jpg");
        row("plain behind secure", "https://http://cam/a.jpg", "http://cam/a.jpg");
        row("schemes alone", "http://http://", "http://");
        row("scheme in the path", "cam/http://other/", "cam/http://other/");
        row("no slashes", "http:cam", "http:cam");
        // Users, by base64 of "me:secret" and the like.
        row("user and password", "http://me:secret@cam:81/a.jpg",
            "http://cam:81/a.jpg\1Authorization: Basic bWU6c2VjcmV0");
        row("without scheme", "me:secret@cam/a.jpg",
            "cam/a.jpg\1Authorization: Basic bWU6c2VjcmV0");
        row("secure", "https://me:secret@cam", "https://cam\1Authorization: Basic bWU6c2VjcmV0");
        row("scheme twice and a user", "http://http://me:secret@cam",
            "http://cam\1Authorization: Basic bWU6c2VjcmV0");
        row("blank behind the user", "me:secret@ cam/", "cam/\1Authorization: Basic bWU6c2VjcmV0");
        row("user alone", "me@cam/", "cam/\1Authorization: Basic bWU6");
        row("password alone", ":secret@cam/", "cam/\1Authorization: Basic OnNlY3JldA==");
        row("no user", "http://@cam/", "http://cam/");
        row("percent-encoded user", "m%C3%A9:s%40%3A%2F@cam/",
            "cam/\1Authorization: Basic bcOpOnNAOi8=");
        row("letters beyond ASCII", "m\u00e9:s\u20ac@cam/",
            "cam/\1Authorization: Basic bcOpOnPigqw=");
        row("colon in the password", "me:a:b@cam/", "cam/\1Authorization: Basic bWU6YTpi");
        row("at in the password", "me:a@b@cam/", "cam/\1Authorization: Basic bWU6YUBi");
        row("line break in the password", "me:a%0D%0Ab@cam/",
            "cam/\1Authorization: Basic bWU6YQ0KYg==");
        row("user of an IPv6 host", "me:secret@[::1]:81/a",
            "[::1]:81/a\1Authorization: Basic bWU6c2VjcmV0");
        row("at in the path", "cam/a@b.jpg", "cam/a@b.jpg");
        row("at in the query of a bare host", "cam?who=me@home", "cam?who=me@home");
        row("at in the fragment of a bare host", "cam#me@home", "cam#me@home");
        row("scheme behind the user", "me:a@http://me:secret@cam/",
            "http://cam/\1Authorization: Basic bWU6c2VjcmV0");
        row("user and another header", "me:secret@cam/\1Cookie: a=1", "cam/\1Cookie: a=1");
        row("user and an authorization", "me:secret@cam/\1authorization: Basic b2xk",
            "cam/\1Authorization: Basic bWU6c2VjcmV0");
        row("no user and an authorization", "@cam/\1Authorization: Basic b2xk",
            "cam/\1Authorization: Basic b2xk");
    }

    void whatIsTypedBecomesAKey()
    {
        QFETCH(QString, typed);
        QFETCH(QString, key);
        const auto cleaned = cleanedCameraKey(typed);
        QVERIFY(cleaned);
        QCOMPARE(*cleaned, key);
        // What is clean stays.
        QCOMPARE(cleanedCameraKey(key), key);
    }

    void otherSchemesAreNone_data()
    {
        const Rows<QString> row("typed");
        row("ftp", "ftp://cam/a.jpg");
        row("rtsp", "rtsp://me:secret@cam:554/live");
        row("capitals", "RTSP://cam/");
        row("file", "file:///tmp/a.jpg");
        row("blanks before", "  ftp://cam/a.jpg");
        row("behind the plain one", "http://ftp://cam/a.jpg");
        row("with signs and digits", "view-source+2.0://cam");
        row("with a header", "ftp://cam/\1X: 1");
        row("misspelt", "htttp://cam/");
        row("behind a user", "me@ftp://cam/");
    }

    void otherSchemesAreNone()
    {
        QFETCH(QString, typed);
        QVERIFY(!cleanedCameraKey(typed));
    }

    void authorizationIsBase64()
    {
        // The example of RFC 7617, and its example in UTF-8.
        QCOMPARE(basicAuthorization("Aladdin", "open sesame"),
                 "Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==");
        QCOMPARE(basicAuthorization("test", "123\u00A3"), "Authorization: Basic dGVzdDoxMjPCow==");
    }
};

QTEST_GUILESS_MAIN(TypedCameraTest)
#include "tst_TypedCamera.moc"
