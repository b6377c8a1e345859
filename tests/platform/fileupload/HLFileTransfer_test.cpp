/*
 * Runs the file transfer against a local fake file server and checks what reference-counted upload
 * jobs hear back. The cases cover ordered uploads with stored addresses, refusals and unreadable
 * files, and certificate host checks with fallback to the next server. They also cover
 * cancellation, replacement under a running guid, reference lifetimes, a connection dropped before
 * the answer, and an oversized answer.
 */
#include "support/ClosingServer.h"
#include "support/EventLoop.h"
#include "support/FakeFileServer.h"
#include "support/HeapPeak.h"

#include "platform/fileupload/HLFileTransfer.h"
#include "upload/RefCountedObject.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QMutex>
#include <QTemporaryDir>
#include <QThread>

using namespace Qt::StringLiterals;
using orvotest::FakeFileServer;
using orvotest::waitUntil;

namespace {

struct Progress {
    int total, completed, rate, index;
};

// A job that records what the transfer tells it, from the transfer's thread.
class RecordingTask : public UdpFileUploadTask {
public:
    using UdpFileUploadTask::UdpFileUploadTask;

    // Every access to the recorded lists, here and in the readers below, locks the mutex because
    // the test thread polls while callbacks arrive.
    void OnTaskFinish(int result) override {
        QMutexLocker lock(&mutex);
        results.append(result);
    }
    void OnTaskProgress(int total, int completed, int rate, int index) override {
        QMutexLocker lock(&mutex);
        progress.append({total, completed, rate, index});
    }
    // Returns a copy, so the caller can inspect it after the lock is released.
    QList<int> finished() {
        QMutexLocker lock(&mutex);
        return results;
    }
    int progressCount() {
        QMutexLocker lock(&mutex);
        return int(progress.size());
    }

    QMutex mutex;
    QList<int> results;
    QList<Progress> progress;
};

using Task = RefCountedObject<RecordingTask>;

// Builds an in-memory upload with uid 7, which the server sees as "7". The byte count is narrowed
// to quint32.
RefCountedPtr<UdpFileUpload> bytesFile(const QByteArray &bytes, const QString &name = u"a.jpg"_s) {
    return new RefCountedObject<UdpFileUpload>(7u, name, bytes.constData(), quint32(bytes.size()));
}

class FileTransferTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every test uses HTTPS, and the server list comes from the fake server's JSON
        // description.
        transfer.SetUseHttps(true);
        transfer.SetFileServer(server.serverListJson());
    }

    QString writeFile(const QString &name, const QByteArray &content) {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(content);
        return file.fileName();
    }

    // All files are added before the job is handed to the transfer; the returned pointer is the
    // test's own reference.
    RefCountedPtr<Task> start(QList<RefCountedPtr<UdpFileUpload>> files,
                              const QString &guid = u"FILE_GUID_1"_s) {
        RefCountedPtr<Task> task(new Task(guid));
        for (auto &file : files) task->AddUploadFile(file);
        transfer.AddFileUploadTask(task);
        return task;
    }

    QTemporaryDir dir;
    FakeFileServer server;
    HLFileTransfer transfer;
};

TEST_F(FileTransferTest, SendsEveryFileInOrderAndListsTheStoredAddresses) {
    // The third file is 300 KiB and is sent from memory, while the first two are read from disk.
    const QByteArray first("first photo"), second("second photo"), third(300 * 1024, 'x');
    auto task =
        start({new RefCountedObject<UdpFileUpload>(7u, u"FILE_GUID_1"_s, writeFile(u"1.jpg"_s, first)),
               new RefCountedObject<UdpFileUpload>(7u, u"FILE_GUID_1"_s, writeFile(u"2.jpg"_s, second)),
               bytesFile(third, u"3f2a.png"_s)});
    ASSERT_TRUE(waitUntil([&] { return !task->finished().isEmpty(); }, 30000));
    EXPECT_EQ(task->finished(), QList<int>({UdpFileUploadTask::Stored}));
    EXPECT_EQ(task->GetResultUrl(),
              QStringList({FakeFileServer::storedUrl(first), FakeFileServer::storedUrl(second),
                           FakeFileServer::storedUrl(third)}));

    const auto uploads = server.uploads();
    ASSERT_EQ(uploads.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(uploads[i].guid, u"FILE_GUID_1"_s);
        EXPECT_EQ(uploads[i].uid, u"7"_s);
        EXPECT_EQ(uploads[i].index, QString::number(i));
    }
    // The second constructor argument is the name the server sees: the guid string for the
    // path-built files and 3f2a.png for the in-memory one.
    EXPECT_EQ(uploads[0].fileName, u"FILE_GUID_1"_s);
    EXPECT_EQ(uploads[2].fileName, u"3f2a.png"_s);
    EXPECT_EQ(uploads[2].content, third);

    // The lock stays held for the rest of the test, which only reads the progress list.
    QMutexLocker lock(&task->mutex);
    ASSERT_FALSE(task->progress.isEmpty());
    int lastCompleted = 0;
    for (const Progress &p : task->progress) {
        EXPECT_EQ(p.total, 3);
        // Progress is cumulative over the three files: completed never drops and ends at 3, and
        // rate stays within 0 to 100.
        EXPECT_GE(p.completed, lastCompleted) << "progress never goes back";
        EXPECT_TRUE(p.rate >= 0 && p.rate <= 100);
        lastCompleted = p.completed;
    }
    EXPECT_EQ(task->progress.last().completed, 3);
}

TEST_F(FileTransferTest, ServerRefusalsAndUnreadableFilesEndTheJob) {
    const struct {
        FakeFileServer::Mode mode;
        bool readable;
        int result;
    } cases[] = {{FakeFileServer::Mode::Refuse, true, UdpFileUploadTask::Refused},
                 {FakeFileServer::Mode::HttpError, true, UdpFileUploadTask::Refused},
                 {FakeFileServer::Mode::Store, false, UdpFileUploadTask::FileUnreadable}};
    // Each case runs under its own guid, so a new job never replaces the previous one.
    int n = 0;
    for (const auto &c : cases) {
        server.setMode(c.mode);
        // The unreadable case points at a file that was never written.
        const QString path = c.readable ? writeFile(u"p.jpg"_s, "photo") : dir.filePath(u"missing.jpg"_s);
        auto task = start({new RefCountedObject<UdpFileUpload>(7u, u"g"_s, path), bytesFile("never sent")},
                          u"FILE_GUID_%1"_s.arg(++n));
        ASSERT_TRUE(waitUntil([&] { return !task->finished().isEmpty(); })) << n;
        EXPECT_EQ(task->finished(), QList<int>({c.result})) << n;
        EXPECT_TRUE(task->GetResultUrl().isEmpty()) << n;
    }
    // No job reaches its second file. The two refusing servers each receive one upload and the
    // unreadable case sends none, which gives 2.
    EXPECT_EQ(server.uploads().size(), 2) << "a job stops at its first failed file";
}

TEST_F(FileTransferTest, ChecksTheCertificateAgainstTheHostNameAndFallsBackToTheNextServer) {
    // The impostor's certificate is issued for a different host, so the job must end unreachable
    // with nothing uploaded.
    FakeFileServer impostor(FakeFileServer::Scheme::Https, orvotest::TestCertificates::Host::Other);
    transfer.SetFileServer(impostor.serverListJson());
    auto refused = start({bytesFile("secret")}, u"FILE_GUID_1"_s);
    ASSERT_TRUE(waitUntil([&] { return !refused->finished().isEmpty(); }));
    EXPECT_EQ(refused->finished(), QList<int>({UdpFileUploadTask::Unreachable}));
    EXPECT_TRUE(impostor.uploads().isEmpty());

    // The two one-element JSON arrays are unwrapped and joined with the impostor first, so the job
    // is stored only by falling back to the genuine server.
    const QString both = u"[%1,%2]"_s.arg(impostor.serverListJson().mid(1).chopped(1),
                                          server.serverListJson().mid(1).chopped(1));
    transfer.SetFileServer(both);
    auto stored = start({bytesFile("photo")}, u"FILE_GUID_2"_s);
    ASSERT_TRUE(waitUntil([&] { return !stored->finished().isEmpty(); }));
    EXPECT_EQ(stored->finished(), QList<int>({UdpFileUploadTask::Stored}));
}

TEST_F(FileTransferTest, ACancelledJobNeverCallsBackAgain) {
    server.setMode(FakeFileServer::Mode::Hold);
    auto task = start({bytesFile("held"), bytesFile("next")});
    // Waits until the first file is held open on the server, so the cancel lands mid-upload.
    ASSERT_TRUE(waitUntil([&] { return server.holding() == 1; }));
    transfer.CancelSendFile(u"FILE_GUID_1"_s);
    // The progress count at cancel time is the baseline; no further report may arrive, even after
    // the held request is released.
    const int reports = task->progressCount();
    server.release();
    server.setMode(FakeFileServer::Mode::Store);
    // A later job running to completion gives the cancelled one time to call back if it were going
    // to.
    auto later = start({bytesFile("other")}, u"FILE_GUID_2"_s);
    ASSERT_TRUE(waitUntil([&] { return !later->finished().isEmpty(); }));
    EXPECT_TRUE(task->finished().isEmpty());
    EXPECT_EQ(task->progressCount(), reports);
}

TEST_F(FileTransferTest, ANewJobUnderARunningGuidReplacesIt) {
    server.setMode(FakeFileServer::Mode::Hold);
    auto first = start({bytesFile("first")});
    ASSERT_TRUE(waitUntil([&] { return server.holding() == 1; }));
    server.setMode(FakeFileServer::Mode::Store);
    // Started under the same default guid while the first job is still held, so it replaces that
    // job.
    auto second = start({bytesFile("second")});
    ASSERT_TRUE(waitUntil([&] { return !second->finished().isEmpty(); }));
    server.release();
    EXPECT_EQ(second->GetResultUrl(), QStringList({FakeFileServer::storedUrl("second")}));
    EXPECT_TRUE(first->finished().isEmpty());
}

TEST_F(FileTransferTest, FilesAndJobsGoWhenTheirLastReferenceDoes) {
    QByteArray buffer("bytes that the caller frees");
    auto file = bytesFile(buffer);
    buffer.fill('!');  // the file keeps its own copy
    RefCountedPtr<Task> task(new Task(u"FILE_GUID_1"_s));
    task->AddUploadFile(file);
    // Two references: the local pointer and the job's file list.
    EXPECT_EQ(static_cast<RefCountedObject<UdpFileUpload> *>(file.get())->RefCount(), 2);
    transfer.AddFileUploadTask(task);
    ASSERT_TRUE(waitUntil([&] { return !task->finished().isEmpty(); }));
    EXPECT_EQ(server.uploads().value(0).content, QByteArray("bytes that the caller frees"));
    // The transfer has let go of the finished job: ours is the last reference.
    ASSERT_TRUE(waitUntil([&] { return task->RefCount() == 1; }));
}

TEST_F(FileTransferTest, AFileLostBeforeTheAnswerIsSentOnceToEachServer) {
    // The closing server drops each connection before answering; a count of 1 means the file went
    // to it once, with no retry.
    orvotest::ClosingServer closing;
    transfer.SetFileServer(
        u"[{\"host\":\"localhost\",\"ip\":\"127.0.0.1\",\"port\":%1}]"_s.arg(closing.serverPort()));
    auto task = start({bytesFile("photo")});
    ASSERT_TRUE(waitUntil([&] { return !task->finished().isEmpty(); }, 30000));
    EXPECT_EQ(task->finished(), QList<int>({UdpFileUploadTask::Unreachable}));
    EXPECT_EQ(closing.count(), 1);
}

TEST_F(FileTransferTest, AnAnswerPastSixteenMebibytesIsARefusalNeverHeldWhole) {
    server.setMode(FakeFileServer::Mode::Oversized);
    // In oversized mode the server answers with more than 16 MiB. A heap peak under 20 MiB shows
    // the answer was never buffered whole, and the job's second file is never sent.
    const orvotest::HeapPeak peak;
    auto task = start({bytesFile("photo"), bytesFile("never sent")});
    ASSERT_TRUE(waitUntil([&] { return !task->finished().isEmpty(); }, 60000));
    EXPECT_EQ(task->finished(), QList<int>({UdpFileUploadTask::Refused}));
    EXPECT_EQ(server.uploads().size(), 1);
    EXPECT_LT(peak.bytesAboveStart(), 20 * 1024 * 1024);
}

}  // namespace
