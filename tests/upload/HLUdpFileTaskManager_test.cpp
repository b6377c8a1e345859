/*
 * Drives the shared upload task manager against a fake file server and checks what each upload
 * call hands back: refusals, job guids, progress fractions, completion results and stored
 * addresses. Every test uses the one singleton, which SetUp resets to project type 4 with second
 * argument 1. Callbacks are caught in a Recorder, and the test waits on the event loop for a
 * completion. Hold mode on the server keeps a transfer open so a test can feed progress, cancel or
 * replace a job by hand, and such a test cancels and releases before it ends.
 */
#include "support/ClockFixture.h"
#include "support/EventLoop.h"
#include "support/FakeFileServer.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/HLHash.h"
#include "platform/fileupload/HLFileTransfer.h"
#include "upload/HLUdpFileTaskManager.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

using namespace Qt::StringLiterals;
using orvotest::FakeFileServer;
using orvotest::waitUntil;

namespace {

// Hash names take the wall clock; a test that predicts a name pins it to the fixture's start.
struct PinnedWallClock {
    // While this object lives, every hash name uses the same fixed time; the destructor clears the
    // clock by passing an empty function, so the pin lasts only for this object's scope.
    PinnedWallClock() { HLUdpFileTaskManager::setHashNameClock([] { return 1797127200.0; }); }
    ~PinnedWallClock() { HLUdpFileTaskManager::setHashNameClock({}); }
};

// One call of a completion block; onMain is true when it ran on the application's thread, and
// message keeps null apart from empty.
struct Completion {
    int result = 0;
    QString guid;
    QStringList urls;
    QString message;
    bool onMain = false;
};

struct ProgressReport {
    int total, completed;
    double progress;
    bool onMain;
};

// Records what one upload call hands to its blocks.
struct Recorder {
    // Both lists grow in call order, and the thread check in each block catches a call made from a
    // transfer thread; the blocks capture this, so a Recorder must outlive every upload that was
    // given them.
    QList<Completion> completions;
    QList<ProgressReport> progress;

    HLUdpFileTaskManager::CompletionHandler completion() {
        return [this](int result, const QString &guid, const QStringList &urls, const QString &message) {
            completions.append({result, guid, urls, message, QThread::currentThread() == qApp->thread()});
        };
    }
    HLUdpFileTaskManager::ProgressHandler progressHandler() {
        return [this](const QString &, int total, int completed, int, int, double value) {
            progress.append({total, completed, value, QThread::currentThread() == qApp->thread()});
        };
    }
};

// Binds an ephemeral loopback port, reads its number and closes it as probe goes out of scope, so
// a connection to that port finds nothing listening.
quint16 closedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

class HLUdpFileTaskManagerTest : public orvotest::ClockFixture {
protected:
    void SetUp() override {
        ClockFixture::SetUp();
        // The manager is a singleton whose configuration outlives a test, and two tests change it,
        // so each test starts again from project type 4.
        manager.setupWithProjectType(4, 1);
    }

    // Writes into the temporary directory, which goes away with the fixture, and returns the full
    // path; a failed open or write is not reported.
    QString writeFile(const QString &name, const QByteArray &content) {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(content);
        return file.fileName();
    }

    // Reads the number after the fixed prefix, e.g. FILE_GUID_17 gives 17; a tail that is not a
    // number, as in FILE_GUID_MINE, gives 0.
    static int guidNumber(const QString &guid) {
        return guid.mid(QStringLiteral("FILE_GUID_").size()).toInt();
    }

    QTemporaryDir dir;
    FakeFileServer server;
    HLUdpFileTaskManager &manager = HLUdpFileTaskManager::shared();
};

TEST_F(HLUdpFileTaskManagerTest, ThreeFilesUploadWithProgressAndEndWithTheirAddressesInPathOrder) {
    const QByteArray contents[] = {"first", "second", QByteArray(200 * 1024, 's')};
    const QStringList paths{writeFile(u"1.jpg"_s, contents[0]), writeFile(u"2.jpg"_s, contents[1]),
                            writeFile(u"3.jpg"_s, contents[2])};
    Recorder recorder;
    const QString guid = manager.uploadFileWithModuleTypePathList(0, paths, 10001, recorder.progressHandler(),
                                                                  recorder.completion());
    EXPECT_TRUE(QRegularExpression(u"^FILE_GUID_\\d+$"_s).match(guid).hasMatch()) << guid.toStdString();
    ASSERT_TRUE(waitUntil([&] { return !recorder.completions.isEmpty(); }, 10000));

    ASSERT_EQ(recorder.completions.size(), 1);
    const Completion &done = recorder.completions.first();
    EXPECT_EQ(done.result, 100);
    EXPECT_EQ(done.guid, guid);
    // Addresses come back in the order of the given paths.
    EXPECT_EQ(done.urls,
              QStringList({FakeFileServer::storedUrl(contents[0]), FakeFileServer::storedUrl(contents[1]),
                           FakeFileServer::storedUrl(contents[2])}));
    EXPECT_TRUE(done.message.isNull());
    EXPECT_TRUE(done.onMain);

    ASSERT_FALSE(recorder.progress.isEmpty());
    for (const ProgressReport &report : recorder.progress) {
        EXPECT_TRUE(report.onMain);
        EXPECT_EQ(report.total, 3);
        // No report may pass 0.99, not even the last one, where all three files are done.
        EXPECT_LE(report.progress, 0.99);
    }
    EXPECT_EQ(recorder.progress.last().completed, 3);
    EXPECT_DOUBLE_EQ(recorder.progress.last().progress, 0.99)
        << "3 of 3 is 0.99: the end is the completion's";

    // One stored upload per file, each with the uid argument 10001 as text and, under module type
    // 0, no domain.
    const auto uploads = server.uploads();
    ASSERT_EQ(uploads.size(), 3);
    for (const auto &upload : uploads) {
        EXPECT_EQ(upload.fileName, guid) << "a file given by path carries the job's guid";
        EXPECT_EQ(upload.uid, u"10001"_s);
        EXPECT_TRUE(upload.domain.isEmpty());
    }
}

// Each bad call is refused synchronously: a null guid comes back, and the completion block has
// already run once with 101, a null guid, no addresses and a message naming the fault.
TEST_F(HLUdpFileTaskManagerTest, BadInputIsRefusedAtOnceWith101) {
    const QString path = writeFile(u"p.jpg"_s, "p");
    const struct {
        const char *call;
        std::function<QString(Recorder &)> upload;
        QString message;
    } cases[] = {
        {"empty path",
         [&](Recorder &r) {
             return manager.uploadFileWithModuleTypeFilepath(0, {}, 1, r.progressHandler(), r.completion());
         },
         u"文件路径不能为空"_s},
        {"empty path list",
         [&](Recorder &r) {
             return manager.uploadFileWithModuleTypePathList(0, {}, 1, r.progressHandler(), r.completion());
         },
         u"文件路径不能为空"_s},
        {"given guid, empty path",
         [&](Recorder &r) {
             return manager.uploadFileWithModuleTypeReqGuid(0, u"G"_s, {}, 1, r.progressHandler(),
                                                            r.completion());
         },
         u"文件路径不能为空"_s},
        {"absent data",
         [&](Recorder &r) {
             return manager.uploadFileWithModuleTypeData(0, QByteArray(), u"a.jpg"_s, 1, r.progressHandler(),
                                                         r.completion());
         },
         u"无文件数据"_s},
        {"data without a name",
         [&](Recorder &r) {
             return manager.uploadFileWithModuleTypeData(0, "x", {}, 1, r.progressHandler(), r.completion());
         },
         u"文件名称不能为空"_s},
        {"absent data before the name",
         [&](Recorder &r) {
             // Both faults at once report the missing data, so the data check comes before the
             // name check.
             return manager.uploadFileWithModuleTypeData(0, QByteArray(), {}, 1, r.progressHandler(),
                                                         r.completion());
         },
         u"无文件数据"_s},
        {"empty data list",
         [&](Recorder &r) {
             return manager.uploadFileWithModuleTypeDataList(0, {}, {u"a"_s}, 1, r.progressHandler(),
                                                             r.completion());
         },
         u"无文件数据"_s},
        {"two data, three names",
         [&](Recorder &r) {
             return manager.uploadFileWithModuleTypeDataList(0, {"a", "b"}, {u"a"_s, u"b"_s, u"c"_s}, 1,
                                                             r.progressHandler(), r.completion());
         },
         u"上传文件个数与文件名称个数不匹配"_s},
    };
    for (const auto &c : cases) {
        Recorder recorder;
        const QString guid = c.upload(recorder);
        EXPECT_TRUE(guid.isNull()) << c.call;
        ASSERT_EQ(recorder.completions.size(), 1) << c.call << ": before the call returns";
        const Completion &refused = recorder.completions.first();
        EXPECT_EQ(refused.result, 101) << c.call;
        EXPECT_TRUE(refused.guid.isNull()) << c.call;
        EXPECT_TRUE(refused.urls.isEmpty()) << c.call;
        EXPECT_EQ(refused.message, c.message) << c.call;
    }
    // QByteArray("") is empty but not null, unlike QByteArray(); only null data is refused, and an
    // empty payload runs to a completion with 100.
    Recorder zeroBytes;
    EXPECT_FALSE(manager
                     .uploadFileWithModuleTypeData(0, QByteArray(""), u"empty.txt"_s, 1, nullptr,
                                                   zeroBytes.completion())
                     .isNull())
        << "data of length 0 is accepted";
    ASSERT_TRUE(waitUntil([&] { return !zeroBytes.completions.isEmpty(); }));
    EXPECT_EQ(zeroBytes.completions.first().result, 100);
}

TEST_F(HLUdpFileTaskManagerTest, GuidsCountUpByOneAndAnEmptyGivenGuidGetsANewOne) {
    // Hold keeps each transfer open, so all three jobs are live while their guids are compared;
    // they are cancelled and the server released at the end so none finishes during a later test.
    server.setMode(FakeFileServer::Mode::Hold);
    const QString path = writeFile(u"p.jpg"_s, "p");
    const QString first = manager.uploadFileWithModuleTypeFilepath(0, path, 1, nullptr, nullptr);
    const QString second = manager.uploadFileWithModuleTypeData(0, "x", u"x.png"_s, 1, nullptr, nullptr);
    const QString third = manager.uploadFileWithModuleTypeReqGuid(0, QString(), path, 1, nullptr, nullptr);
    // Path, data and given-guid calls share one counter, so each job is one above the one before
    // it; a null given guid also draws from it.
    EXPECT_EQ(guidNumber(second), guidNumber(first) + 1);
    EXPECT_EQ(guidNumber(third), guidNumber(second) + 1);
    for (const QString &guid : {first, second, third}) manager.cancelUploadFileTaskWithGuid(guid);
    server.release();
}

// Feeds progress by hand: 1 of 4 gives 0.25; 3 of 3 would be 1 and 5 of 2 would be 2.5, and both
// are capped to 0.99; 0 of 0 gives 0.
TEST_F(HLUdpFileTaskManagerTest, ProgressIsCompletedOverTotalCappedBelowOneAndZeroOfZeroIsZero) {
    server.setMode(FakeFileServer::Mode::Hold);
    Recorder recorder;
    const QString guid =
        manager.uploadFileWithModuleTypeData(0, "x", u"x.png"_s, 1, recorder.progressHandler(), nullptr);
    // Waits until the transfer is held open, then drops the reports the real transfer made, so
    // only the fed ones are counted.
    ASSERT_TRUE(waitUntil([&] { return server.holding() == 1; }));
    recorder.progress.clear();
    const struct {
        int total, completed;
        double progress;
    } cases[] = {{0, 0, 0.0}, {3, 3, 0.99}, {4, 1, 0.25}, {2, 5, 0.99}};
    // Called on the main thread, each report reaches the block before the call returns, and the
    // count below depends on that.
    for (const auto &c : cases) manager.udpFileUploadProgressWithGuid(guid, c.total, c.completed, 0, 0);
    ASSERT_EQ(recorder.progress.size(), 4) << "reports made on the main thread arrive at once";
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(recorder.progress[i].progress, cases[i].progress) << i;
    }
    manager.cancelUploadFileTaskWithGuid(guid);
    server.release();
}

TEST_F(HLUdpFileTaskManagerTest, ACancelSilencesEveryLaterCallback) {
    server.setMode(FakeFileServer::Mode::Hold);
    Recorder recorder;
    const QString guid = manager.uploadFileWithModuleTypeData(
        0, "x", u"x.png"_s, 1, recorder.progressHandler(), recorder.completion());
    ASSERT_TRUE(waitUntil([&] { return server.holding() == 1; }));
    // Delivers the reports the transfer has already queued before the list is cleared, so any
    // later entry must have come after the cancel.
    QCoreApplication::processEvents();
    recorder.progress.clear();

    manager.cancelUploadFileTaskWithGuid(guid);
    manager.cancelUploadFileTaskWithGuid(QString());  // nothing to cancel
    // A progress report and a finish for the cancelled guid, fed after the cancel, must both be
    // dropped.
    manager.udpFileUploadProgressWithGuid(guid, 1, 1, 100, 0);
    manager.udpFileUploadFinishWithResult(100, guid, {u"late"_s});
    // Releasing the held transfer lets it end. The second upload's completion then acts as a
    // barrier: anything still queued for the cancelled job would have come before it.
    server.setMode(FakeFileServer::Mode::Store);
    server.release();
    Recorder other;
    manager.uploadFileWithModuleTypeData(0, "y", u"y.png"_s, 1, nullptr, other.completion());
    ASSERT_TRUE(waitUntil([&] { return !other.completions.isEmpty(); }));
    EXPECT_TRUE(recorder.progress.isEmpty());
    EXPECT_TRUE(recorder.completions.isEmpty());
}

// A given guid that names a running job takes that job over: the call returns the same guid, the
// new file is the one stored, and the first job's blocks never run, even after its held transfer
// is released.
TEST_F(HLUdpFileTaskManagerTest, AGivenGuidThatIsRunningReplacesThatJob) {
    server.setMode(FakeFileServer::Mode::Hold);
    Recorder first, second;
    const QString path = writeFile(u"p.jpg"_s, "replaced");
    manager.uploadFileWithModuleTypeReqGuid(0, u"FILE_GUID_MINE"_s, path, 1, first.progressHandler(),
                                            first.completion());
    ASSERT_TRUE(waitUntil([&] { return server.holding() == 1; }));
    server.setMode(FakeFileServer::Mode::Store);
    const QString again =
        manager.uploadFileWithModuleTypeReqGuid(0, u"FILE_GUID_MINE"_s, writeFile(u"q.jpg"_s, "new"), 1,
                                                second.progressHandler(), second.completion());
    EXPECT_EQ(again, u"FILE_GUID_MINE"_s);
    ASSERT_TRUE(waitUntil([&] { return !second.completions.isEmpty(); }));
    server.release();
    EXPECT_EQ(second.completions.first().urls, QStringList({FakeFileServer::storedUrl("new")}));
    QCoreApplication::processEvents();
    EXPECT_TRUE(first.completions.isEmpty());
}

// Data uploads are stored under createHashName of their given name, computed here under the same
// pinned clock, and not under the job guid; with module type 1 the upload also names the log
// domain.
TEST_F(HLUdpFileTaskManagerTest, DataGoesUpUnderItsHashNameAndLogFilesNameTheirDomain) {
    const PinnedWallClock pinned;
    Recorder recorder;
    manager.uploadFileWithModuleTypeDataList(1, {"log one", "log two"}, {u"app.log"_s, u"b.txt"_s}, 3,
                                             nullptr, recorder.completion());
    ASSERT_TRUE(waitUntil([&] { return !recorder.completions.isEmpty(); }));
    EXPECT_EQ(recorder.completions.first().result, 100);
    const auto uploads = server.uploads();
    ASSERT_EQ(uploads.size(), 2);
    EXPECT_EQ(uploads[0].fileName, HLUdpFileTaskManager::createHashName(u"app.log"_s));
    EXPECT_EQ(uploads[1].fileName, HLUdpFileTaskManager::createHashName(u"b.txt"_s));
    EXPECT_EQ(uploads[0].content, "log one");
    EXPECT_EQ(uploads[0].domain, u"log.harlo.example"_s);
}

TEST_F(HLUdpFileTaskManagerTest, TheTestEnvironmentUsesPlainHttpAndItsOwnLogDomain) {
    FakeFileServer plain(FakeFileServer::Scheme::Http);
    // With second argument 0 the manager sends over plain HTTP under the test log domain; project
    // type 4 with 1 is set again right after the wait.
    manager.setupWithProjectType(4, 0);
    Recorder recorder;
    manager.uploadFileWithModuleTypeData(1, "log", u"a.log"_s, 3, nullptr, recorder.completion());
    ASSERT_TRUE(waitUntil([&] { return !recorder.completions.isEmpty(); }));
    manager.setupWithProjectType(4, 1);
    EXPECT_EQ(recorder.completions.first().result, 100);
    ASSERT_EQ(plain.uploads().size(), 1);
    EXPECT_EQ(plain.uploads().first().domain, u"log-test.harlo.example"_s);
}

// Each case first points the transfer at the fake server over HTTPS. Only project 4 with module 0
// ends in 103, the one combination that switches to the configured list; the other two leave the
// transfer as it was and complete with 100.
TEST_F(HLUdpFileTaskManagerTest, AnUnknownProjectOrModuleLeavesTheTransferAsItWas) {
    // The configured list leads nowhere; the transfer itself still points at the file server.
    orvotest::ScopedEnvironment nowhere("ORVO_FILE_SERVERS",
                                        u"localhost@127.0.0.1:%1"_s.arg(closedPort()).toUtf8());
    const struct {
        quint32 projectType, moduleType;
        int result;
    } cases[] = {{5, 0, 100}, {4, 2, 100}, {4, 0, 103}};
    for (const auto &c : cases) {
        HLFileTransfer::Instance().SetUseHttps(true);
        HLFileTransfer::Instance().SetFileServer(server.serverListJson());
        manager.setupWithProjectType(c.projectType, 1);
        Recorder recorder;
        manager.uploadFileWithModuleTypeData(c.moduleType, "x", u"x.png"_s, 1, nullptr,
                                             recorder.completion());
        ASSERT_TRUE(waitUntil([&] { return !recorder.completions.isEmpty(); }))
            << c.projectType << c.moduleType;
        EXPECT_EQ(recorder.completions.first().result, c.result) << c.projectType << "/" << c.moduleType;
    }
}

// A hash name is the first 12 characters of hl_hash over the stem before the first dot followed by
// the %f time, then the text after the last dot; a.b.png hashes a and keeps png. A name without a
// dot keeps the whole name as its extension. A null name hashes the time plus _(null), keeps the
// characters from index 20 on, and ends in a lone dot.
TEST_F(HLUdpFileTaskManagerTest, HashNamesKeepTheExtensionAndHashTheStemWithTheTime) {
    const PinnedWallClock pinned;
    const QString time = u"1797127200.000000"_s;  // the pinned wall clock, written with %f
    const struct {
        QString name, expected;
    } cases[] = {
        {u"photo.jpg"_s, hl_hash(u"photo"_s + time).left(12) + u".jpg"_s},
        {u"a.b.png"_s, hl_hash(u"a"_s + time).left(12) + u".png"_s},
        {u"photo"_s, hl_hash(u"photo"_s + time).left(12) + u".photo"_s},
        {QString(), hl_hash(time + u"_(null)"_s).mid(20) + u"."_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HLUdpFileTaskManager::createHashName(c.name), c.expected) << c.name.toStdString();
    // hashWithString gives the MD5 digest of its text in lowercase hex.
    EXPECT_EQ(HLUdpFileTaskManager::hashWithString(u"abc"_s), u"900150983cd24fb0d6963f7d28e17f72"_s);
}

}  // namespace
