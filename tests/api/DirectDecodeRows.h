/*
 * Makes JSON bodies for checking a decoder that has a direct path and a document path to fall back
 * on. The table of rows starts from one valid text for a device and one for a key, and many rows
 * are those texts with a snippet replaced, so that a row differs from a readable body in one known
 * place. Each row carries the type to read, the body and whether the direct path takes it. The
 * small builders ahead of the table paste a value or a count into an otherwise valid body.
 */
#pragma once

// JSON texts for tst_DirectDecode, kept apart from the test class (moc does not read raw string
// literals).

#include <QByteArray>
#include <QRandomGenerator>
#include <QTest>

namespace {

// The rows find their place in this text by exact snippets such as "id":7 or 08:00:00Z. A snippet
// that no longer occurs here is replaced nowhere, and its row then holds a valid device, so a
// change to this text must be carried into the rows.
const QByteArray device = R"({"id":7,"uuid":"6F9619FF-8B86-D011-B42D-00C04FC964FF",)"
                          R"("deviceName":"MacBook của An","packageName":"Pelmar Reader",)"
                          R"("keyCode":"PLM-READ-A1B2","isLocked":false,)"
                          R"("activatedAt":"2025-01-31T08:00:00Z"})";

// Replaces every occurrence of `from`. The text has a single opening brace, so replacing "{" puts
// new members in front of "id", while replacing "," changes all six separators.
QByteArray deviceWith(const QByteArray& from, const QByteArray& to) {
    QByteArray json = device;
    json.replace(from, to);
    return json;
}

// The number is pasted in without quotes, so a caller can try any spelling of it: 1e2 gives
// "packageCount":1e2.
QByteArray summaryWithPackageCount(const QByteArray& number) {
    return R"({"packageCount":)" + number +
           R"(,"keyCount":0,"activeDeviceCount":0,"lockedKeyCount":0})";
}

// The first device stays valid with id 7, so a bad id shows up only after one record has been
// read. The id is pasted as written: 9 gives ids 7 and 9, and a text needs its own quotes.
QByteArray listWithSecondDeviceId(const QByteArray& id) {
    return "[" + device + "," + deviceWith(R"("id":7)", R"("id":)" + id) + "]";
}

QByteArray userWithId(const QByteArray& value) {
    return R"({"id":)" + value + "}";
}

QByteArray deviceList(int count) {
    // The fixed seed gives the same random sequence on each run, so a list of a given length can
    // be compared between runs.
    QRandomGenerator random(7);
    QByteArray json = "[";
    for (int i = 0; i < count; ++i) {
        // The comma goes before each element but the first, so a count of 0 gives "[]" and no list
        // ends in a comma.
        if (i > 0)
            json += ',';
        // Package names come from five values and key codes repeat after 97 devices (device 100
        // has K3 again), while each uuid draws a new number. Months run from 01 to 09 and days
        // from 10 to 19, so every date exists and needs no padding.
        json += R"({"id":)" + QByteArray::number(i) + R"(,"uuid":"u)" +
                QByteArray::number(random.generate()) + R"(","deviceName":"Máy )" +
                QByteArray::number(i) + R"(","packageName":"Gói )" +
                QByteArray::number(random.bounded(5)) + R"(","keyCode":"K)" +
                QByteArray::number(i % 97) + R"(","isLocked":)" +
                (random.bounded(2) ? "true" : "false") + R"(,"activatedAt":"2025-0)" +
                QByteArray::number(1 + random.bounded(9)) + R"(-1)" +
                QByteArray::number(random.bounded(10)) + R"(T08:00:00Z"})";
    }
    return json + "]";
}

// Columns: type, body, whether the direct path reads it (else it leaves it to the document
// path, which may read it or refuse it).
void addDirectDecodeRows() {
    // Qt Test needs the columns before the first row, and each row must stream its values in this
    // order and with these types.
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("direct");
    const auto row = [](const char* name, const char* type, const QByteArray& json, bool direct) {
        QTest::newRow(name) << QString::fromLatin1(type) << json << direct;
    };
    row("device", "DeviceRecord", device, true);
    row("device list", "DeviceList", "[" + device + "," + device + "]", true);
    row("empty list", "DeviceList", "[ ]", true);
    // The reverse of the usual order. 15:00 at +07:00 is the same moment as 08:00Z in the device
    // above, and the id is negative.
    row("members in another order", "DeviceRecord",
        R"({"activatedAt":"2025-01-31T15:00:00+07:00","isLocked":true,"keyCode":"k",)"
        R"("packageName":"p","deviceName":"d","uuid":"u","id":-3})",
        true);
    // The inserted text ends in a comma, so the device's own members follow the skipped ones.
    row("unknown members of every kind", "DeviceRecord",
        deviceWith("{", R"({"x":{"a":[1,2.5,{"b":null}],"c":"\u00e9"},"y":[],"z":true,)"), true);
    row("escapes in texts", "DeviceRecord",
        deviceWith("MacBook của An", R"(Mac \"Pro\"\n\u00e9\ud83d\ude00\/)"), true);
    // Covers all four white space characters of JSON: space, tab, line feed and carriage return.
    row("white space", "DeviceRecord", " \n" + deviceWith(",", " ,\t") + " \r\n", true);

    row("missing member", "DeviceRecord", deviceWith(R"("isLocked":false,)", ""), false);
    row("null member", "DeviceRecord", deviceWith(R"("isLocked":false)", R"("isLocked":null)"),
        false);
    row("text for a flag", "DeviceRecord",
        deviceWith(R"("isLocked":false)", R"("isLocked":"false")"), false);
    row("number for a text", "DeviceRecord",
        deviceWith(R"("keyCode":"PLM-READ-A1B2")", R"("keyCode":5)"), false);
    row("fraction for an id", "DeviceRecord", deviceWith(R"("id":7)", R"("id":7.5)"), false);
    row("date with fraction", "DeviceRecord", deviceWith("08:00:00Z", "08:00:00.5Z"), false);
    row("date without zone", "DeviceRecord", deviceWith("08:00:00Z", "08:00:00"), false);
    row("escaped member name", "DeviceRecord", deviceWith(R"("id")", R"("\u0069d")"), false);
    // The body has id 8 and then id 7; the direct path does not choose between them.
    row("member written twice", "DeviceRecord", deviceWith("{", R"({"id":8,)"), false);
    row("null element", "DeviceList", "[" + device + ",null]", false);
    row("object for a list", "DeviceList", device, false);
    row("list for an object", "DeviceRecord", "[" + device + "]", false);

    // Malformed JSON, also where no record looks.
    row("bad literal in an unknown member", "DeviceRecord", deviceWith("{", R"({"x":tru,)"), false);
    row("leading zero in an unknown member", "DeviceRecord", deviceWith("{", R"({"x":01,)"), false);
    row("trailing comma in an unknown list", "DeviceRecord", deviceWith("{", R"({"x":[1,],)"),
        false);
    row("missing colon in an unknown object", "DeviceRecord", deviceWith("{", R"({"x":{"a" 1},)"),
        false);
    row("bad escape in an unknown text", "DeviceRecord", deviceWith("{", R"({"x":"\q",)"), false);
    // Not a raw string, so a real tab byte stands inside the text, where JSON allows only the
    // escape.
    row("control character in a text", "DeviceRecord", deviceWith("MacBook", "Mac\tBook"), false);
    row("bad escape in an unknown name", "DeviceRecord", deviceWith("{", R"({"\q":1,)"), false);
    row("trailing comma", "DeviceRecord", deviceWith("}", ",}"), false);
    row("missing comma", "DeviceList", "[" + device + " " + device + "]", false);
    row("text after the value", "DeviceList", "[" + device + "] x", false);
    row("second value", "DeviceList", "[][]", false);
    // The cut falls 24 characters into the uuid, so the text, the object and the list are all left
    // open.
    row("truncated", "DeviceList", "[" + device.left(40), false);
    // The byte 0xFF occurs nowhere in valid UTF-8.
    row("invalid UTF-8", "DeviceRecord", deviceWith("của", "c\xff"), false);
    row("empty body", "DeviceList", "", false);

    // "expiresAt" stands last, so a row can drop it together with the comma before it and still
    // have valid JSON.
    const QByteArray key = R"({"id":1,"code":"PLM-1","packageID":2,"packageName":"Kiosk",)"
                           R"("type":"static","maxDevices":3,"activeDevices":0,)"
                           R"("isLocked":false,"expiresAt":"2026-03-01T00:00:00Z"})";
    row("key", "LicenseKey", key, true);
    row("key without expiry", "LicenseKey",
        QByteArray(key).replace(R"(,"expiresAt":"2026-03-01T00:00:00Z")", ""), true);
    row("key with null expiry", "LicenseKey",
        QByteArray(key).replace(R"("2026-03-01T00:00:00Z")", "null"), true);
    row("dynamic key", "KeyList",
        "[" + QByteArray(key).replace("static", "dynamic") + "," + key + "]", true);
    row("unknown key type", "LicenseKey", QByteArray(key).replace("static", "Static"), false);

    row("package in camel case", "AdminPackage",
        R"({"id":1,"name":"a","projectToken":"t","contactLink":"l","maintenanceEnabled":true,)"
        R"("guestModeEnabled":false,"totalKeys":5,"deviceCount":2})",
        true);
    // The snake case flags may be numbers, 2 included, whereas a number under the camel case name
    // is left to the document path further down.
    row("package in snake case", "AdminPackage",
        R"({"id":1,"name":"a","project_token":"t","contact_link":"l","is_maintenance":1,)"
        R"("guest_mode":2,"key_count":5,"device_count":2})",
        true);
    // Once the camel case member has a value, the snake case one is not even checked:
    // project_token is a number here, and the row still reads directly.
    row("package, first member wins", "AdminPackage",
        R"({"id":1,"name":"a","maintenanceEnabled":false,"is_maintenance":1,)"
        R"("projectToken":"t","project_token":5})",
        true);
    // A null does not count as a value, so the snake case member after it is used.
    row("package, null first member", "PackageList",
        R"([{"id":1,"name":"a","maintenanceEnabled":null,"is_maintenance":1,)"
        R"("totalKeys":null,"key_count":4}])",
        true);
    row("package with only id and name", "AdminPackage", R"({"id":1,"name":"a"})", true);
    row("package flag as number", "AdminPackage", R"({"id":1,"name":"a","maintenanceEnabled":1})",
        false);
    row("package count as text", "AdminPackage", R"({"id":1,"name":"a","totalKeys":"5"})", false);

    row("empty user", "AdminUser", "{}", true);
    // The id does not fit in 32 bits. "created_at" has no zone and no T, which a user may have and
    // a device's date may not.
    row("user", "UserList",
        R"([{"id":5000000000,"username":"lan","role":"admin","max_packages":3,)"
        R"("max_keys":-1,"used_packages":0,"used_keys":1,"used_devices":2,"email":"e",)"
        R"("full_name":"Nguyễn Lan","avatar_url":"/a.jpg","created_at":"2025-01-31 08:00",)"
        R"("last_login_at":null}])",
        true);
    row("user with texts for numbers", "AdminUser",
        R"({"id":"42","max_packages":"+7","max_keys":"-1","used_keys":"4 ","used_devices":"x"})",
        true);
    // Members of the wrong kind do not send a user to the document path; 1e300 is beyond any
    // 64-bit integer.
    row("user with odd members", "AdminUser",
        R"({"id":true,"role":5,"email":{"a":1},"full_name":[1],"max_keys":1.5,)"
        R"("used_keys":1e300,"username":null})",
        true);
    row("user that is no object", "UserList", R"([{"id":1},null])", false);

    row("summary", "DashboardSummary",
        R"({"packageCount":1,"keyCount":2,"activeDeviceCount":3,"lockedKeyCount":4})", true);
    row("summary without a count", "DashboardSummary",
        R"({"packageCount":1,"keyCount":2,"activeDeviceCount":3})", false);

    // Texts longer than the pool's blocks, among short ones of other packages.
    const QByteArray longName(70'000, 'p');
    // 70,000 bytes is more than 64 KiB (65,536), so the long name cannot fit in a block of that
    // size.
    const auto keyOf = [&](const QByteArray& package) {
        return QByteArray(key).replace("Kiosk", package);
    };
    row("package name over 64 KiB, then another package", "KeyList",
        "[" + keyOf(longName) + "," + keyOf("Kiosk") + "," + keyOf("Vesk") + "]", true);
    // The two long names differ only in a last byte, and "a" returns at the end, after both of
    // them.
    row("short, long, short and long package names again", "DeviceList",
        "[" + deviceWith("Pelmar Reader", "a") + "," + deviceWith("Pelmar Reader", longName) + "," +
            deviceWith("Pelmar Reader", "b") + "," + deviceWith("Pelmar Reader", longName + "q") +
            "," + deviceWith("Pelmar Reader", "a") + "]",
        true);

    // An unread member nested far beyond what the document path accepts.
    const QByteArray deep = QByteArray(30'000, '[') + QByteArray(30'000, ']');
    row("unread member 30,000 levels deep", "DashboardSummary",
        R"({"packageCount":1,"keyCount":2,"activeDeviceCount":3,"lockedKeyCount":4,"x":)" + deep +
            "}",
        false);
    row("unread member 30,000 levels deep in a list", "DeviceList",
        "[" + deviceWith("{", R"({"x":)" + deep + ",") + "]", false);
    // Each brace becomes {"a": and the innermost value is 0; a depth of two would read
    // {"a":{"a":0}}. The nesting is balanced, so only its depth stands against the body.
    row("unread member of nested objects 30,000 levels deep", "DeviceRecord",
        deviceWith("{", "{\"x\":" + QByteArray(30'000, '{').replace("{", "{\"a\":") + "0" +
                            QByteArray(30'000, '}') + ","),
        false);
}

} // namespace
