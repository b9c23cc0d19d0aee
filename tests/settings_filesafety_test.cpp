/*
 * Checks that settings files survive failing disks, odd files, leftovers of a killed run, a held
 * lock and changes by other programs. Each test makes a file in a temporary folder of its own,
 * calls ReadIniValue or WriteIniValue, and compares the bytes on disk, the files left in the
 * folder and the messages caught by FakePlatform. Disk failures are put in through the table of
 * system calls that fileSystemCalls returns. That table, the lock timeout and the parse counter
 * belong to the whole process, so tests have to restore them or compare differences.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>

#include "settings/filelock.h"
#include "settings/profilestore.h"
#include "settings/safefile.h"
#include "settings/settings.h"
#include "support/fakeplatform.h"
#include "support/fixturedata.h"
#include "support/smallfilesystem.h"

namespace {

// The tests change River, while Coastline and the CRLF line ends have to come through byte for
// byte.
const QByteArray kBefore("[Colors]\r\nCoastline=0,192,0\r\nRiver=0,128,255\r\n");

// The fixed head of the message for a failed write. When a reason is known it follows on a line of
// its own, which the tests append.
QString writeError(const QString& file, const QString& key, const QString& value) {
    return QStringLiteral("Error during the writing in the file '") + file +
           QStringLiteral("'.\r\nSection = 'Colors', Entry = '") + key +
           QStringLiteral("', Value = '") + value + u'\'';
}

// Hidden and system entries are listed too, so a leftover lock or temporary file shows, and so do
// a FIFO and a link to a device. Folders are left out.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Failures of the file layer as a full or failing disk gives them. Each keeps the system's
// own behaviour apart from the failure (a failing close still releases the descriptor).
namespace fail {
// Kept outside the function so that each InjectedFailure can set the count back.
int shortWritesLeft = 0;
ssize_t full(int, const void*, std::size_t) {
    errno = ENOSPC;
    return -1;
}
// Three calls take at most 5 bytes each, so 15 bytes reach the file before the disk is full. A
// writer that took a short write for a complete one would miss the failure.
ssize_t shortThenFull(int fd, const void* data, std::size_t size) {
    if (shortWritesLeft-- > 0) return ::write(fd, data, std::min<std::size_t>(size, 5));
    errno = ENOSPC;
    return -1;
}
ssize_t pwriteFull(int, const void*, std::size_t, off_t) {
    errno = ENOSPC;
    return -1;
}
// Delayed allocation reports the full disk only when the data is flushed.
int flush(int) {
    errno = ENOSPC;
    return -1;
}
int close(int fd) {
    ::close(fd);
    // Set after the real close, which could otherwise overwrite it.
    errno = EIO;
    return -1;
}
// Nothing is moved, so the finished temporary file is still there and the writer has to remove it.
int rename(const char*, const char*) {
    errno = EIO;
    return -1;
}
// Returns the error number itself and leaves errno alone, as posix_fallocate does, unlike the
// other calls here.
int reserve(int, off_t, off_t) { return ENOSPC; }
}  // namespace fail

// Installs one failure for the life of the object.
class InjectedFailure {
  public:
    // The names are those of the rows in failingDiskKeepsOldFile_data. An unknown name installs
    // nothing; the write then succeeds and the test fails.
    explicit InjectedFailure(const QString& failure) {
        FileSystemCalls& calls = fileSystemCalls();
        fail::shortWritesLeft = 3;
        if (failure == u"write") calls.write = fail::full;
        if (failure == u"short writes, then full") calls.write = fail::shortThenFull;
        if (failure == u"flush") calls.fdatasync = fail::flush;
        if (failure == u"close") calls.close = fail::close;
        if (failure == u"rename") calls.rename = fail::rename;
        if (failure == u"reserve") calls.reserve = fail::reserve;
        if (failure == u"pwrite") calls.pwrite = fail::pwriteFull;
    }
    // Puts back the whole table, not just the call that was replaced, so a second object inside
    // the life of a first would end the first one's failure as well.
    ~InjectedFailure() { fileSystemCalls() = DefaultFileSystemCalls(); }
    // A copy would restore the real calls when it goes, while the original still counts on its
    // failure.
    InjectedFailure(const InjectedFailure&) = delete;
    InjectedFailure& operator=(const InjectedFailure&) = delete;
};

// Sets both times of the file an hour back, as if it had been written long ago.
void age(const QString& path) {
    // Whole seconds, so two files aged within the same second get equal times, however far apart
    // their writes were within it.
    const timespec past{::time(nullptr) - 3600, 0};
    const timespec times[2] = {past, past};
    // The system's own change time cannot be set this way; it moves to the present. A failed check
    // here marks the test as failed but returns from this helper only.
    QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0);
}

}  // namespace

class FileSafetyTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls this after each test function and each data row, also after a failure, so the
    // short timeout of lockTimeoutFails does not reach the next test.
    void cleanup() { setProfileLockTimeout(kProfileLockTimeoutMs); }
    void failingDiskKeepsOldFile_data();
    void failingDiskKeepsOldFile();
    void fullFileSystemKeepsOldFile();
    void refusedFiles_data();
    void refusedFiles();
    void fileAtTheSizeLimitIsRead();
    void staleFilesOfAKilledRunRemoved();
    void fileInTheWayGivesTheReason_data();
    void fileInTheWayGivesTheReason();
    void lockTimeoutFails();
    void readsParseOnce();
    void cacheSeesEveryChange_data();
    void cacheSeesEveryChange();
};

// The first five rows go through a temporary file that replaces the old one. The in-place rows
// rewrite the file itself, because a read-only folder takes no new file beside it.
void FileSafetyTest::failingDiskKeepsOldFile_data() {
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("inPlace");    // a writable file in a read-only folder
    QTest::addColumn<QString>("reason");  // the message's last line; TMP: the temporary file

    const QString full = QStringLiteral("No space left on device.");
    QTest::newRow("write") << "write" << false << "'TMP' cannot be written: " + full;
    QTest::newRow("short writes, then full")
        << "short writes, then full" << false << "'TMP' cannot be written: " + full;
    QTest::newRow("flush") << "flush" << false << "'TMP' cannot be written: " + full;
    QTest::newRow("close") << "close" << false << "'TMP' cannot be written: Input/output error.";
    QTest::newRow("rename") << "rename" << false
                            << "'TMP' cannot replace the file: Input/output error.";
    QTest::newRow("in place: no room reserved")
        << "reserve" << true << "No room for the new content: " + full;
    QTest::newRow("in place: write after the reservation")
        << "pwrite" << true << "The file cannot be written: " + full;
    // Data is written before it is flushed, so the later comparison with kBefore holds only if the
    // old bytes are put back.
    QTest::newRow("in place: flush") << "flush" << true << "The file cannot be written: " + full;
}

void FileSafetyTest::failingDiskKeepsOldFile() {
    QFETCH(QString, failure);
    QFETCH(bool, inPlace);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("skyloom.ini"));
    fixture::WriteFile(file, kBefore);
    const auto folderPermissions = QFile::permissions(dir.path());
    if (inPlace) QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));

    FakePlatform fake;
    bool written = false;
    {
        // The block ends the failure right after the write, so the checks below and the second
        // write use the real calls.
        InjectedFailure injected(failure);
        // The new value has 14 characters and the old one 9, so the file would grow by five bytes
        // and needs more room.
        written = WriteIniValue(file, u"Colors", u"River", QStringLiteral("10,20,30,40,50"));
    }
    // Restored before the first check: a failing QVERIFY leaves the function at once, and the
    // temporary folder could not be emptied while read-only.
    QFile::setPermissions(dir.path(), folderPermissions);

    QVERIFY(!written);
    QCOMPARE(fixture::ReadFile(file), kBefore);
    // Neither the temporary file nor the lock file may be left behind.
    QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("skyloom.ini")});
    QCOMPARE(fake.messages.size(), std::size_t(1));
    // Reasons for the in-place rows do not contain TMP and pass through unchanged.
    QCOMPARE(fake.messages.front().text, writeError(file, "River", "10,20,30,40,50") + "\r\n" +
                                             reason.replace("TMP", file + ".tmp"));
    QCOMPARE(fake.messages.front().icon, MessageIcon::Exclamation);

    // Once the disk works again, the same write goes through.
    QVERIFY(WriteIniValue(file, u"Colors", u"River", QStringLiteral("1,2,3")));
    QString value;
    QVERIFY(ReadIniValue(file, u"Colors", u"River", value));
    QCOMPARE(value, u"1,2,3");
}

void FileSafetyTest::fullFileSystemKeepsOldFile() {
    QTemporaryDir dir;
    SmallFileSystem disk(dir.path(), 64);
    if (!disk.mounted()) QSKIP("needs the administrator's rights to mount a small tmpfs");

    // Two pages exactly, so that one more key needs a page that the full disk does not have.
    const QString file = dir.filePath(QStringLiteral("skyloom.ini"));
    // A comment line pads the file: 46 bytes of settings, 2 for its start, 8142 of filling and 2
    // for the line end make 8192.
    QByteArray before = kBefore + "; ";
    before += QByteArray(8192 - before.size() - 2, 'x') + "\r\n";
    fixture::WriteFile(file, before);
    // Filled after the file is written, so the file has its pages and nothing is left for others.
    // The file named filler in the list below comes from here.
    disk.fill();

    FakePlatform fake;
    QVERIFY(!WriteIniValue(file, u"Colors", u"River", QStringLiteral("1,2,3")));
    QCOMPARE(fixture::ReadFile(file), before);
    QCOMPARE(filesIn(dir.path()), (QStringList{"filler", "skyloom.ini"}));
    QCOMPARE(fake.messages.size(), std::size_t(1));
    QCOMPARE(fake.messages.front().text, writeError(file, "River", "1,2,3") + "\r\n'" + file +
                                             ".tmp' cannot be written: No space left on device.");

    // In a read-only folder the file is rewritten in place: a value of the same length fits
    // into the file's own space, a longer one does not and changes nothing.
    const auto folderPermissions = QFile::permissions(dir.path());
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    // Nine characters replace nine, so the size stays at 8192 bytes. The results are kept and
    // checked once the folder is writable again.
    const bool sameLength = WriteIniValue(file, u"Colors", u"River", QStringLiteral("9,876,543"));
    const QByteArray afterSameLength = fixture::ReadFile(file);
    // A new key makes the file longer than 8192 bytes, which takes a third page.
    const bool longer = WriteIniValue(file, u"Colors", u"Border", QStringLiteral("1,1,1"));
    const QByteArray afterLonger = fixture::ReadFile(file);
    QFile::setPermissions(dir.path(), folderPermissions);

    QVERIFY(sameLength);
    QCOMPARE(afterSameLength, QByteArray(before).replace("River=0,128,255", "River=9,876,543"));
    QVERIFY(!longer);
    QCOMPARE(afterLonger, afterSameLength);
    // One message from the first write and one from the longer value; the write that fitted said
    // nothing.
    QCOMPARE(fake.messages.size(), std::size_t(2));
}

void FileSafetyTest::refusedFiles_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("FIFO") << "fifo"
                          << "is not a regular file.";
    QTest::newRow("link to /dev/zero") << "zero"
                                       << "is not a regular file.";
    QTest::newRow("folder") << "folder"
                            << "is not a regular file.";
    QTest::newRow("one byte above 16 MB") << "huge"
                                          << "is larger than 16 MB.";
    QTest::newRow("missing in a read-only folder")
        << "read-only folder"
        << "cannot be made: its folder is missing or read-only.\r\nIts settings cannot be saved.";
}

void FileSafetyTest::refusedFiles() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("skyloom.ini"));
    // Opening a FIFO to read normally waits for a writer, and /dev/zero never ends, so both have
    // to be refused without reading them to the end or the test hangs.
    if (kind == u"fifo") QVERIFY(::mkfifo(QFile::encodeName(file).constData(), 0644) == 0);
    if (kind == u"zero") QVERIFY(QFile::link(QStringLiteral("/dev/zero"), file));
    if (kind == u"folder") QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("skyloom.ini")));
    if (kind == u"huge") {
        QFile huge(file);
        QVERIFY(huge.open(QIODevice::WriteOnly));
        // Valid settings at the start, so that the size alone is the ground for refusing the file.
        huge.write("[Colors]\nRiver=1,2,3\n");
        QVERIFY(huge.resize(16 * 1024 * 1024 + 1));
    }
    const auto folderPermissions = QFile::permissions(dir.path());
    if (kind == u"read-only folder")
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    const QFileInfo before(file);

    FakePlatform fake;
    // Both reads have to leave this value as it is; the second does not even store the 4,5,6
    // passed as its last argument.
    QString value = QStringLiteral("preset");
    QVERIFY(!ReadIniValue(file, u"Colors", u"River", value));
    QVERIFY(!ReadIniValue(file, u"Colors", u"River", value, QStringLiteral("4,5,6")));
    QVERIFY(!WriteIniValue(file, u"Colors", u"Coast", QStringLiteral("7,8,9")));
    QVERIFY(!WriteIniValues(file, {IniEntry(u"Colors", u"Coast", QStringLiteral("7,8,9")),
                                   IniEntry(u"Colors", u"Land", QStringLiteral("1,1,1"))}));
    QFile::setPermissions(dir.path(), folderPermissions);
    QCOMPARE(value, u"preset");

    // Told once why; the writes that fail for that reason say nothing more.
    QCOMPARE(fake.messages.size(), std::size_t(1));
    // The reason for the read-only folder brings its own second line; the others share this one.
    if (!reason.contains(u'\n')) reason += "\r\nIts settings can be neither read nor saved.";
    QCOMPARE(fake.messages[0].text, "The file '" + file + "' " + reason);
    QCOMPARE(fake.messages[0].title, QStringLiteral("Skyloom"));

    const QFileInfo after(file);
    QCOMPARE(after.isSymLink(), before.isSymLink());
    QCOMPARE(after.isFile(), before.isFile());
    QCOMPARE(after.size(), before.size());
    // In these two cases no file exists to be listed: one has a folder under that name, the other
    // has nothing.
    const bool noFile = kind == u"folder" || kind == u"read-only folder";
    QCOMPARE(filesIn(dir.path()), noFile ? QStringList() : QStringList{"skyloom.ini"});
}

void FileSafetyTest::fileAtTheSizeLimitIsRead() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("skyloom.ini"));
    QByteArray content = "[Colors]\nRiver=1,2,3\n;";
    // The limit itself is still allowed: 22 bytes of settings and comment start, 16777193 of
    // filling and the line end make 16777216. One byte more is the refused case above.
    content += QByteArray(16 * 1024 * 1024 - content.size() - 1, 'x') + "\n";
    fixture::WriteFile(file, content);
    FakePlatform fake;
    QString value;
    QVERIFY(ReadIniValue(file, u"Colors", u"River", value));
    QCOMPARE(value, u"1,2,3");
    QVERIFY(fake.messages.empty());
}

void FileSafetyTest::staleFilesOfAKilledRunRemoved() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("skyloom.ini"));
    fixture::WriteFile(file, kBefore);
    fixture::WriteFile(file + ".tmp", "[Colors]\r\nCoastline=half a fi");
    // A lock file that nobody holds is no lock. The write has to go ahead, replace the
    // half-written temporary file and clear both away.
    fixture::WriteFile(file + ".lock", QByteArray());

    FakePlatform fake;
    QVERIFY(WriteIniValue(file, u"Colors", u"River", QStringLiteral("1,2,3")));
    QCOMPARE(fixture::ReadFile(file), QByteArray(kBefore).replace("0,128,255", "1,2,3"));
    QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("skyloom.ini")});
    QVERIFY(fake.messages.empty());
}

void FileSafetyTest::fileInTheWayGivesTheReason_data() {
    QTest::addColumn<QString>("inTheWay");  // beside skyloom.ini, a folder with a file in it
    QTest::addColumn<QString>("reason");
    QTest::newRow("lock file") << ".lock"
                               << "cannot be locked: Is a directory.";
    QTest::newRow("temporary file") << ".tmp"
                                    << "cannot be removed: Is a directory.";
}

void FileSafetyTest::fileInTheWayGivesTheReason() {
    QFETCH(QString, inTheWay);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("skyloom.ini"));
    fixture::WriteFile(file, kBefore);
    QVERIFY(QDir().mkpath(file + inTheWay));
    // The file inside keeps the folder from being removed as an empty one, so the obstacle stays
    // in place.
    fixture::WriteFile(file + inTheWay + "/kept", "x");

    FakePlatform fake;
    QVERIFY(!WriteIniValue(file, u"Colors", u"River", QStringLiteral("1,2,3")));
    QCOMPARE(fixture::ReadFile(file), kBefore);
    QCOMPARE(fake.messages.size(), std::size_t(1));
    // The last words are the system's own text for the error, and the path names what is in the
    // way rather than the settings file.
    QCOMPARE(fake.messages.front().text,
             writeError(file, "River", "1,2,3") + "\r\n'" + file + inTheWay + "' " + reason);
}

void FileSafetyTest::lockTimeoutFails() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("skyloom.ini"));
    fixture::WriteFile(file, kBefore);
    // A short wait in milliseconds, so the test does not sit through the normal timeout; cleanup
    // sets it back.
    setProfileLockTimeout(100);

    FakePlatform fake;
    {
        // Another copy of the program in the middle of its write.
        const FileLock other = FileLock::onLockFile(file + ".lock", 0);
        // Both locks belong to this one process, so the lock has to hold between two users within
        // a process as well as between programs.
        QVERIFY(other.isLocked());
        QVERIFY(!WriteIniValue(file, u"Colors", u"River", QStringLiteral("1,2,3")));
        // A write that changes nothing needs no lock.
        QVERIFY(WriteIniValue(file, u"Colors", u"River", QStringLiteral("0,128,255")));
    }
    QCOMPARE(fixture::ReadFile(file), kBefore);
    QCOMPARE(fake.messages.size(), std::size_t(1));
    // A timeout adds no reason line, so the message is the fixed head alone.
    QCOMPARE(fake.messages.front().text, writeError(file, "River", "1,2,3"));

    // The other lock went with its block, so the same write now succeeds and takes the lock file
    // away with it.
    QVERIFY(WriteIniValue(file, u"Colors", u"River", QStringLiteral("1,2,3")));
    QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("skyloom.ini")});
}

void FileSafetyTest::readsParseOnce() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("skyloom.ini"));
    fixture::WriteFile(file, kBefore);
    age(file);
    FakePlatform fake;

    // The counter runs on over all tests of the program, so only the difference is compared.
    const std::uint64_t parsesBefore = profileStoreCounters().parses;
    QString value;
    // Eighty reads in all, half of them for a key that is not there. One parse has to serve them,
    // since a key not found is no ground to read the file again.
    for (int i = 0; i < 40; ++i) {
        QVERIFY(ReadIniValue(file, u"Colors", i % 2 ? u"River" : u"Coastline", value));
        QVERIFY(!ReadIniValue(file, u"Colors", u"Missing", value));
    }
    QCOMPARE(profileStoreCounters().parses, parsesBefore + 1);

    // Our own write keeps what it wrote: no parse for the reads after it either.
    QVERIFY(WriteIniValue(file, u"Colors", u"River", QStringLiteral("1,2,3")));
    for (int i = 0; i < 10; ++i) QVERIFY(ReadIniValue(file, u"Colors", u"River", value));
    QCOMPARE(value, u"1,2,3");
    QCOMPARE(profileStoreCounters().parses, parsesBefore + 1);
}

// An empty expected value means that the read has to fail.
void FileSafetyTest::cacheSeesEveryChange_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("expected");
    QTest::newRow("rewritten in place, same size, times set back") << "in place"
                                                                   << "9,9,9";
    QTest::newRow("replaced by another file, same size, times set back") << "replaced"
                                                                         << "9,9,9";
    QTest::newRow("a longer value") << "longer"
                                    << "10,10,10";
    QTest::newRow("removed") << "removed"
                             << "";
}

void FileSafetyTest::cacheSeesEveryChange() {
    QFETCH(QString, change);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("skyloom.ini"));
    const QByteArray before("[Colors]\nRiver=1,1,1\n");
    fixture::WriteFile(file, before);
    age(file);
    FakePlatform fake;
    QString value;
    QVERIFY(ReadIniValue(file, u"Colors", u"River", value));
    QCOMPARE(value, u"1,1,1");

    // What another program or an editor does, within the same tick of the file times.
    if (change == u"in place") {
        QFile same(file);
        QVERIFY(same.open(QIODevice::ReadWrite));
        // Five characters over five in the same file, so neither the size nor the file's identity
        // gives the change away.
        same.seek(before.indexOf("1,1,1"));
        same.write("9,9,9");
        same.close();
        age(file);
    } else if (change == u"replaced") {
        fixture::WriteFile(file + ".new", QByteArray(before).replace("1,1,1", "9,9,9"));
        // Aged before the rename, so the new file arrives with an old time; it is a different file
        // of the same size.
        age(file + ".new");
        QVERIFY(::rename(QFile::encodeName(file + ".new").constData(),
                         QFile::encodeName(file).constData()) == 0);
    } else if (change == u"longer") {
        // Three bytes longer and not aged, so both size and time differ.
        fixture::WriteFile(file, QByteArray(before).replace("1,1,1", "10,10,10"));
    } else {
        QVERIFY(QFile::remove(file));
    }

    // A failed read leaves the value as it was, so without this the removed file would seem to
    // give the old 1,1,1.
    value.clear();
    QCOMPARE(ReadIniValue(file, u"Colors", u"River", value), !expected.isEmpty());
    QCOMPARE(value, expected);
}

QTEST_GUILESS_MAIN(FileSafetyTest)
#include "settings_filesafety_test.moc"
