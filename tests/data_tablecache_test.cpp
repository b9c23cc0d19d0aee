/*
 * Checks that the table cache changes how fast tables load and nothing else. ExportMap renders the
 * whole fixture map with or without a cache, so pictures and messages of different runs can be
 * compared. The smaller tests work on one table, wcl: LoadedLons loads it through the cache and
 * fills it on a miss, while CachedWcl only asks whether a valid entry is there. With these two a
 * test first fills the cache, then alters the data file or the cache file, then expects a miss,
 * the right values and a fresh entry, in that order. The last two tests put several threads and
 * then several processes on one cache folder.
 */
#include <fcntl.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <atomic>
#include <thread>

#include "app/mapexport.h"
#include "app/programstate.h"
#include "data/recordset.h"
#include "data/tablecache.h"
#include "map/pointtable.h"
#include "support/fakeplatform.h"
#include "support/fixturedata.h"

// The cache of decoded tables: a start from the cache draws what a start from the data files
// draws, a changed data file is never answered from the cache, and a cache that is damaged,
// missing or cannot be written only costs the time of reading the data files.

namespace {

// The copy outlives the table the span points into, and vectors can be compared with == where
// spans cannot.
std::vector<float> Values(std::span<const float> values) {
    return std::vector<float>(values.begin(), values.end());
}

// The status starts at -1, so a result that was never filled in does not look like the 0 of a
// successful run.
struct Export {
    int status = -1;
    QImage image;
    QStringList messages;
};

// The fixture folder's map with every layer and all flights, through the cache in
// cacheFolder (none when empty).
Export ExportMap(const QString& folder, const QString& cacheFolder) {
    FakePlatform fake;
    ProgramState state;
    // An empty folder name leaves state.cache null, which is the run without a cache that the
    // others are measured against.
    if (!cacheFolder.isEmpty()) state.cache = std::make_unique<TableCache>(cacheFolder);
    ExportRequest request;
    request.file = folder + QStringLiteral("/map.png");
    request.size = QSize(800, 400);
    request.view = std::array<float, 4>{160, 20, 240, 60};
    request.layers = ParseExportLayers(QStringLiteral("centre,airports,destinations"));
    request.flights = ParseExportFlights(QStringLiteral("all"));
    Export result;
    result.status = RunExport(state, folder, request);
    for (const auto& message : fake.messages) result.messages << message.text;
    // The picture is read into memory before the file goes. Removing it means a later run that
    // writes nothing yields a null image and not the picture of the run before.
    result.image = QImage(request.file);
    QFile::remove(request.file);
    return result;
}

// Each cache file with its inode and modification time: what a rewrite changes.
QStringList CacheFiles(const QString& folder) {
    QStringList files;
    // Sorted by name, so two listings of an unchanged folder are equal line by line.
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files, QDir::Name)) {
        // A file replaced by rename has another inode, one written in place another time, so
        // either kind of rewrite changes its line. The time is joined into nanoseconds, as two
        // runs may fall within the same second.
        struct stat status {};
        stat(QFile::encodeName(info.filePath()).constData(), &status);
        files << QStringLiteral("%1 %2 %3")
                     .arg(info.fileName())
                     .arg(status.st_ino)
                     .arg(status.st_mtim.tv_nsec + status.st_mtim.tv_sec * 1000000000LL);
    }
    return files;
}

void SetModified(const QString& path, const struct stat& before) {
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    // A failed check returns from this helper only; the test is marked as failed but goes on.
    QVERIFY(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0);
}

struct stat StatOf(const QString& path) {
    struct stat status {};
    // The struct is zeroed first, so a path that cannot be read gives zeros and not chance values.
    stat(QFile::encodeName(path).constData(), &status);
    return status;
}

std::vector<float> LoadedLons(const QString& path, const TableCache& cache) {
    auto database = Database::open(path);
    // The table is a temporary that lives to the end of this statement, which is why Values has to
    // copy within it.
    return Values(LoadPointTable(*database, QStringLiteral("wcl"), &cache).x());
}

std::shared_ptr<const CachedBytes> CachedWcl(const QString& path, const TableCache& cache) {
    // The key is made anew from the data file on each call, so it describes the file as it is now.
    // If no key can be made, the answer is null, the same as for a miss.
    const std::optional<CacheKey> key = MakeCacheKey(path, QStringLiteral("wcl.points"), 1);
    return key ? cache.load(*key) : nullptr;
}

QString WclSql(const QString& lons) {
    QString sql = fixture::MapTableSql(QStringLiteral("wcl"));
    // Takes whole degrees parted by single spaces and stores them in millionths: "10 20" gives
    // rows with 10000000 and 20000000, which load as 10 and 20. The second column is the same in
    // every row, as the tests look at the first alone.
    for (const QString& lon : lons.split(u' '))
        sql +=
            QStringLiteral("INSERT INTO wcl VALUES (%1, 40000000);\n").arg(lon.toInt() * 1000000);
    return sql;
}

}  // namespace

class TableCacheTest : public QObject {
    Q_OBJECT

  private slots:
    void folderFollowsXdgCacheHome();
    void hitDrawsAsMissAndRewritesNothing();
    void changedDatabaseIsReadAgain_data();
    void changedDatabaseIsReadAgain();
    void damagedCacheFallsBackAndIsRebuilt_data();
    void damagedCacheFallsBackAndIsRebuilt();
    void unwritableCacheIsSilent();
    void writersAtOnceLeaveOneWholeFile();
    void twoProgramsAtOnce();
};

void TableCacheTest::folderFollowsXdgCacheHome() {
    const QByteArray before = qgetenv("XDG_CACHE_HOME");
    // Works without a restart because userFolder reads the variable when called. The program's own
    // folder name is added below it, which twoProgramsAtOnce relies on to find the files.
    qputenv("XDG_CACHE_HOME", "/scratch/cache");
    QCOMPARE(TableCache::userFolder(), QStringLiteral("/scratch/cache/skyloom"));
    qputenv("XDG_CACHE_HOME", before);
}

void TableCacheTest::hitDrawsAsMissAndRewritesNothing() {
    QTemporaryDir dir;
    fixture::WriteProgramFolder(dir.path());
    const QString cache = dir.filePath(QStringLiteral("cache"));

    // Three runs over the same data: without a cache, with one that is still empty, and with the
    // one the second run filled.
    const Export plain = ExportMap(dir.path(), QString());
    const Export miss = ExportMap(dir.path(), cache);
    // Has to be listed between the two cached runs, as it is the state the second of them must
    // leave alone.
    const QStringList written = CacheFiles(cache);
    const Export hit = ExportMap(dir.path(), cache);

    QCOMPARE(plain.status, 0);
    QVERIFY(plain.messages.isEmpty());
    QCOMPARE(miss.image, plain.image);
    QCOMPARE(hit.image, plain.image);
    QCOMPARE(hit.messages, plain.messages);
    // One file per decoded table; the second run found them all and rewrote none.
    for (const char* table : {"wcl.points", "allaprt.airports", "dest.airports", "dest.names",
                              "flit.flights", "allaprt.directory", "dest.directory"})
        QVERIFY2(written.filter(QString::fromLatin1(table) + u'-').size() == 1, table);
    // The read-ahead may have kept a detail tile more meanwhile, whatever it got to.
    const QStringList after = CacheFiles(cache);
    // Looks one way only: each earlier file must still be there with its inode and time, while new
    // files may have come.
    for (const QString& file : written) QVERIFY2(after.contains(file), qPrintable(file));
}

void TableCacheTest::changedDatabaseIsReadAgain_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<std::vector<float>>("lons");
    // Each change keeps everything the others change as it was, so each part of the identity
    // is tried alone: the time, the change counter, the inode, the size.
    QTest::newRow("touched") << "touch" << std::vector<float>{10, 20};
    QTest::newRow("rewritten in place, same size and time")
        << "update" << std::vector<float>{11, 20};
    QTest::newRow("replaced by an equal copy, same time")
        << "replace" << std::vector<float>{10, 20};
    QTest::newRow("other size") << "grow" << std::vector<float>{10, 20, 30};
}

void TableCacheTest::changedDatabaseIsReadAgain() {
    QFETCH(QString, change);
    QFETCH(std::vector<float>, lons);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("coast.mdb"));
    fixture::CreateDatabase(path, WclSql(QStringLiteral("10 20")));
    const TableCache cache(dir.filePath(QStringLiteral("cache")));
    QCOMPARE(LoadedLons(path, cache), (std::vector<float>{10, 20}));
    // Makes sure the entry exists before the change; otherwise the miss expected later would prove
    // nothing.
    QVERIFY(CachedWcl(path, cache));

    const struct stat before = StatOf(path);
    if (change == u"touch") {
        struct timespec times[2] = {before.st_atim, before.st_mtim};
        // A whole second, so that the step also shows on a file system with coarse times.
        times[1].tv_sec += 1;
        QVERIFY(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0);
    } else if (change == u"update") {
        // The bytes of the same table with another first point, written over the old ones
        // in the same file, as an UPDATE would write them.
        const QByteArray original = fixture::ReadFile(path);
        fixture::CreateDatabase(dir.filePath(QStringLiteral("new.mdb")),
                                WclSql(QStringLiteral("11 20")));
        QByteArray updated = fixture::ReadFile(dir.filePath(QStringLiteral("new.mdb")));
        // Writing over the old bytes keeps the size only if both are equally long; a longer or
        // shorter content would try two changes at once.
        QCOMPARE(updated.size(), original.size());
        // The new content with a change counter that differs from the cached one.
        updated[27] = char(original[27] + 1);
        QFile file(path);
        // ReadWrite opens the file without emptying it and keeps its inode, which a newly created
        // file would not.
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.write(updated);
        // Closed before the time is put back, since bytes flushed later would set it to now again.
        file.close();
        SetModified(path, before);
    } else if (change == u"replace") {
        const QString copy = dir.filePath(QStringLiteral("copy.mdb"));
        // The copy exists next to the original, so it must have an inode of its own; the rename
        // then puts that inode under the old name.
        QVERIFY(QFile::copy(path, copy));
        QVERIFY(std::rename(QFile::encodeName(copy).constData(),
                            QFile::encodeName(path).constData()) == 0);
        SetModified(path, before);
    } else {
        // One more point might fit into space the file already has. The 9000 bytes of the pad
        // table make sure that the file grows.
        fixture::CreateDatabase(path,
                                WclSql(QStringLiteral("10 20 30")) +
                                    QStringLiteral("CREATE TABLE pad (x BLOB);\n"
                                                   "INSERT INTO pad VALUES (zeroblob(9000));"));
        SetModified(path, before);
    }
    const struct stat after = StatOf(path);
    // Checks the test's own set-up: apart from the part a row is about, time, inode and size must
    // be as before, or the miss could have another cause.
    if (change != u"touch") QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    if (change == u"update" || change == u"touch") QCOMPARE(after.st_ino, before.st_ino);
    if (change != u"grow") QCOMPARE(after.st_size, before.st_size);

    // The order counts: first the old entry must be refused, then the load reads the data file and
    // stores it, and only then is there an entry again.
    QVERIFY(!CachedWcl(path, cache));
    QCOMPARE(LoadedLons(path, cache), lons);
    QVERIFY(CachedWcl(path, cache));
}

void TableCacheTest::damagedCacheFallsBackAndIsRebuilt_data() {
    QTest::addColumn<QString>("damage");
    QTest::newRow("empty") << "empty";
    QTest::newRow("cut to its header") << "header";
    QTest::newRow("cut short by one byte") << "short";
    QTest::newRow("garbage of the same size") << "garbage";
    QTest::newRow("one point changed") << "flip";
    QTest::newRow("a byte too many") << "long";
}

void TableCacheTest::damagedCacheFallsBackAndIsRebuilt() {
    QFETCH(QString, damage);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("coast.mdb"));
    fixture::CreateDatabase(path, WclSql(QStringLiteral("10 20 30")));
    const TableCache cache(dir.filePath(QStringLiteral("cache")));
    LoadedLons(path, cache);
    const QStringList files = QDir(cache.folder()).entryList(QDir::Files);
    // One table was loaded, so there is one file, and the damage below surely hits the entry in
    // question.
    QCOMPARE(files.size(), 1);
    const QString file = cache.folder() + u'/' + files.constFirst();

    QByteArray bytes = fixture::ReadFile(file);
    if (damage == u"empty") bytes.clear();
    if (damage == u"header") bytes.truncate(64);
    if (damage == u"short") bytes.chop(1);
    // A fixed pattern, the same on each run: 0, then 7919 % 251 = 138, and so on, below 251
    // throughout. The length stays right, so a check of the size alone would not notice.
    if (damage == u"garbage") {
        for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7919 % 251);
    }
    // Flips a single bit in the last byte. Length and header stay intact, so only a check over the
    // content can find it.
    if (damage == u"flip") bytes[bytes.size() - 1] = char(bytes[bytes.size() - 1] ^ 0x40);
    if (damage == u"long") bytes.append('\0');
    fixture::WriteFile(file, bytes);

    QVERIFY(!CachedWcl(path, cache));
    // The values must come from the data file here: the entry was just refused, and this load is
    // also what writes the new one.
    QCOMPARE(LoadedLons(path, cache), (std::vector<float>{10, 20, 30}));
    QVERIFY(CachedWcl(path, cache));
}

void TableCacheTest::unwritableCacheIsSilent() {
    QTemporaryDir dir;
    fixture::WriteProgramFolder(dir.path());
    // A cache folder below a plain file can be neither made nor read, whoever runs the test.
    fixture::WriteFile(dir.filePath(QStringLiteral("blocked")), "not a folder");
    const Export plain = ExportMap(dir.path(), QString());
    // Must match the run without a cache in picture and status, and raise no message: a user can
    // do nothing about a cache that fails, and loses nothing but time.
    const Export blocked = ExportMap(dir.path(), dir.filePath(QStringLiteral("blocked/cache")));
    QCOMPARE(blocked.status, 0);
    QVERIFY2(blocked.messages.isEmpty(), qPrintable(blocked.messages.join(u'\n')));
    QCOMPARE(blocked.image, plain.image);
}

void TableCacheTest::writersAtOnceLeaveOneWholeFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("coast.mdb"));
    fixture::CreateDatabase(path, WclSql(QStringLiteral("10")));
    const TableCache cache(dir.filePath(QStringLiteral("cache")));
    const std::optional<CacheKey> key = MakeCacheKey(path, QStringLiteral("wcl.points"), 1);
    QVERIFY(key);
    // Two versions of the table's bytes, of different lengths: a reader must see one or the
    // other whole, or nothing, never a mixture or a part.
    const QByteArray versions[2] = {QByteArray(4000, 'a'), QByteArray(12000, 'b')};
    // The reader counts into this and the test checks it after the join, because a failed QVERIFY
    // could only return from the thread's own function.
    std::atomic<int> bad{0};
    std::atomic<bool> done{false};
    std::vector<std::thread> threads;
    for (int writer = 0; writer < 4; ++writer) {
        threads.emplace_back([&, writer] {
            // Four writers store 200 times each. Writers 0 and 2 begin with the short version, 1
            // and 3 with the long one, and each alternates, so both lengths keep replacing one
            // another.
            for (int i = 0; i < 200; ++i) cache.store(*key, versions[(writer + i) % 2]);
        });
    }
    std::thread reader([&] {
        while (!done.load()) {
            // A null answer is allowed while files are being swapped; only bytes that match
            // neither version count as bad.
            if (const auto cached = cache.load(*key)) {
                const QByteArray seen(reinterpret_cast<const char*>(cached->bytes().data()),
                                      qsizetype(cached->bytes().size()));
                if (seen != versions[0] && seen != versions[1]) ++bad;
            }
        }
    });
    for (std::thread& thread : threads) thread.join();
    // Set after the writers have ended, so the reader watches all of their work, and before its
    // own join, which would otherwise wait forever.
    done = true;
    reader.join();
    QCOMPARE(bad.load(), 0);
    QVERIFY(cache.load(*key));
    // Every temporary file was renamed into place.
    QCOMPARE(QDir(cache.folder()).entryList(QDir::Files).size(), 1);
}

void TableCacheTest::twoProgramsAtOnce() {
    QTemporaryDir dir;
    fixture::WriteProgramFolder(dir.path());
    // A copy for the child processes; the variable of the test process itself stays as it is.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
    // Found relative to the test's own binary, so both have to sit in the build tree in this
    // arrangement.
    const QString program =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../src/skyloom");
    const auto start = [&](QProcess& process, const QString& image) {
        // The program finds its data here, and the relative image names end up in the same folder,
        // where they are read back below.
        process.setWorkingDirectory(dir.path());
        process.setProcessEnvironment(environment);
        process.start(program, {QStringLiteral("--export"), image, QStringLiteral("--layers"),
                                QStringLiteral("airports,destinations"),
                                QStringLiteral("--flights"), QStringLiteral("all")});
    };
    QProcess first;
    QProcess second;
    // Both are started before either is waited for, so they meet an empty cache at about the same
    // time.
    start(first, QStringLiteral("first.png"));
    start(second, QStringLiteral("second.png"));
    QVERIFY(first.waitForFinished(60000) && second.waitForFinished(60000));
    QCOMPARE(first.exitCode(), 0);
    QCOMPARE(second.exitCode(), 0);
    QProcess third;
    // Started only after both have ended, so it meets the cache as the two left it.
    start(third, QStringLiteral("third.png"));
    QVERIFY(third.waitForFinished(60000));
    QCOMPARE(third.exitCode(), 0);

    const QImage image(dir.filePath(QStringLiteral("first.png")));
    QVERIFY(!image.isNull());
    QCOMPARE(QImage(dir.filePath(QStringLiteral("second.png"))), image);
    QCOMPARE(QImage(dir.filePath(QStringLiteral("third.png"))), image);
    // Whole files only: every one of them serves the third run.
    const QStringList files =
        QDir(dir.filePath(QStringLiteral("cache/skyloom"))).entryList(QDir::Files);
    // An empty folder would pass the name check on the next line without showing anything.
    QVERIFY(!files.isEmpty());
    QVERIFY2(files.filter(QStringLiteral(".bin.")).isEmpty(), qPrintable(files.join(u' ')));
}

// This main creates an application object, which applicationDirPath needs to name the folder.
QTEST_MAIN(TableCacheTest)
#include "data_tablecache_test.moc"
