/*
 * Checks the per-account files the app keeps: fair lists through OVActivityListArchive and the
 * maintenance screen's option lists through OVCustomerDetailConfig. Before each test, the Archives
 * fixture deletes the folders of the three accounts the tests use and signs in as 10001 by setting
 * the shared user's account. The paths OVLocalPathHelper gives then follow whichever account is
 * set. Fair lists come from the catalogue request answered by a fake server, are saved, and are
 * read back after switching accounts. Damaged or foreign files, an unsafe account name and empty
 * data are each checked to read back as none or as empty.
 */
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Customer.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVReqMethods.h"
#include "account/GeneralProperty.h"
#include "customers/OVCustomerDetailConfig.h"
#include "platform/foundation/KeyedArchive.h"
#include "support/ClockFixture.h"
#include "support/EventLoop.h"
#include "support/FakeOrganiserServer.h"
#include "uikit/OVActivityListArchive.h"
#include "uikit/OVLocalPathHelper.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {

class Archives : public orvotest::ClockFixture {
protected:
    void SetUp() override {
        ClockFixture::SetUp();
        // "../x" is cleared too because one test signs in with it; deleting first makes "a new
        // account has no file" hold whatever earlier runs left.
        for (const QString &account : {u"10001"_s, u"10002"_s, u"../x"_s})
            QDir(accountFolder(account)).removeRecursively();
        signIn(u"10001"_s);
    }
    void TearDown() override {
        // Clearing the account leaves later tests signed out.
        orvoUser()->account.clear();
        ClockFixture::TearDown();
    }

    static void signIn(const QString &account) { orvoUser()->account = account; }
    static QString accountFolder(const QString &account) {
        return QDir(OVLocalPathHelper::documentsPath())
            .filePath(OVLocalPathHelper::accountFolderName(account));
    }
    // An ASSERT here returns only from the helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
    // to stop the test.
    static void writeFile(const QString &path, const QByteArray &content) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    // The limited fair list the server gives now, as the catalogue hands it on.
    QList<OVActivityListModel> fetchLimitedFairs(const QJsonValue &data) {
        // The callback copies the list it is handed; waitUntil is only an EXPECT, so on timeout an
        // empty list comes back.
        server.reply(OVReqMethod::kGetFair, orvotest::ok(data));
        QList<OVActivityListModel> fairs;
        bool called = false;
        OVBaseReq::cutomerReqForActivity(true,
                                         [&](bool, const QList<OVActivityListModel> &list, const QString &) {
                                             called = true;
                                             fairs = list;
                                         });
        EXPECT_TRUE(orvotest::waitUntil([&] { return called; }));
        return fairs;
    }

    // A missing list gives no names, the same as an empty one; tests that need to tell them apart
    // check has_value.
    static QStringList names(const std::optional<QList<OVActivityListModel>> &fairs) {
        QStringList names;
        for (const OVActivityListModel &fair : fairs.value_or(QList<OVActivityListModel>{}))
            names.append(fair.fair_name);
        return names;
    }

    orvotest::FakeOrganiserServer server;
};

// Trace: 10001 saves both fairs as limited and the second as the general list; 10002 sees none and
// saves one; back on 10001 both are read, numbers as strings (88 to "88", 1 to "1", 310000 to
// "310000"); 10002 still reads its own one.
TEST_F(Archives, EachAccountKeepsItsOwnFairLists) {
    EXPECT_FALSE(OVActivityListArchive::limitActivityList().has_value()) << "a new account has no file";
    const QList<OVActivityListModel> fairs = fetchLimitedFairs(QJsonDocument::fromJson(R"([
        {"id": 88, "fair_name": "2024上海秋季家博会", "fairtype_id": 1, "adcodes": 310000, "city": "上海"},
        {"id": "89", "fair_name": "2024杭州秋季家博会", "fairtype_id": "2", "adcodes": null}])")
                                                                   .array());
    ASSERT_TRUE(OVActivityListArchive::saveLimitActivityList(fairs));
    ASSERT_TRUE(OVActivityListArchive::saveActivityList(fairs.mid(1)));

    signIn(u"10002"_s);
    EXPECT_FALSE(OVActivityListArchive::limitActivityList().has_value())
        << "the second never sees the first's";
    ASSERT_TRUE(OVActivityListArchive::saveLimitActivityList({fairs[1]}));

    signIn(u"10001"_s);
    const std::optional<QList<OVActivityListModel>> read = OVActivityListArchive::limitActivityList();
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->size(), 2);
    EXPECT_EQ((*read)[0].mId, u"88"_s);
    EXPECT_EQ((*read)[0].fairtype_id, u"1"_s);
    EXPECT_EQ((*read)[0].adcodes, u"310000"_s);
    EXPECT_EQ((*read)[1].mId, u"89"_s);
    EXPECT_EQ((*read)[1].fair_name, u"2024杭州秋季家博会"_s);
    EXPECT_EQ(names(OVActivityListArchive::activityList()), (QStringList{u"2024杭州秋季家博会"_s}));

    signIn(u"10002"_s);
    EXPECT_EQ(names(OVActivityListArchive::limitActivityList()), (QStringList{u"2024杭州秋季家博会"_s}));
}

// An empty answer (or one that is no list) is still written, and reads back as an empty list.
TEST_F(Archives, AnEmptyFairListIsWrittenAndReadBackEmpty) {
    // Each value first has a one-fair list saved so the file holds something, then that list is
    // overwritten with what the fetch gives for an empty array or for an object.
    for (const QJsonValue &data : {QJsonValue(QJsonArray()), QJsonValue(QJsonObject{{u"id"_s, 88}})}) {
        ASSERT_TRUE(OVActivityListArchive::saveLimitActivityList(
            fetchLimitedFairs(QJsonArray{QJsonObject{{u"id"_s, 1}, {u"fair_name"_s, u"旧展会"_s}}})));
        ASSERT_TRUE(OVActivityListArchive::saveLimitActivityList(fetchLimitedFairs(data)));
        const std::optional<QList<OVActivityListModel>> read = OVActivityListArchive::limitActivityList();
        ASSERT_TRUE(read.has_value()) << "an empty list is no missing file";
        EXPECT_TRUE(read->isEmpty());
    }
}

TEST_F(Archives, AFileThatCannotBeReadBackCountsAsNone) {
    // A real fairs file is written first so that its first half can serve as the truncated case.
    ASSERT_TRUE(
        OVActivityListArchive::saveActivityList({OVActivityListModel{u"88"_s, u"1"_s, u"秋季"_s, {}}}));
    OVCustomerDetailConfig sexOnly;
    sexOnly.sexList = QStringList{u"男"_s};
    ASSERT_TRUE(sexOnly.save());
    QFile written(OVLocalPathHelper::ovPath_activityListPath());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray whole = written.readAll();
    written.close();

    // Each file of another shape only counts as none where that shape does not belong.
    const struct {
        const char *name;
        QByteArray content;
        bool fairsNone, optionsNone;
    } cases[] = {
        {"truncated", whole.left(whole.size() / 2), true, true},
        {"empty", QByteArray(), true, true},
        {"not JSON", QByteArray("bplist00\x01\x02"), true, true},
        {"a dictionary", R"({"mId": "88"})", true, true},
        {"a list", R"([{"ageList": ["10-20"]}])", false, true},
    };
    // Each case writes the same bytes into both files: a list of dictionaries reads as fairs but
    // not as options.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(writeFile(OVLocalPathHelper::ovPath_activityListPath(), c.content));
        ASSERT_NO_FATAL_FAILURE(writeFile(OVLocalPathHelper::ovPath_CustomerDetailConfigPath(), c.content));
        EXPECT_EQ(OVActivityListArchive::activityList().has_value(), !c.fairsNone);
        EXPECT_EQ(OVCustomerDetailConfig::read().has_value(), !c.optionsNone);
    }
}

TEST_F(Archives, AnAccountNamesItsFolderOnlySafely) {
    // Signed in as "../x", the file still lands inside the documents folder, in a folder named
    // ArchiverPath. Nothing named "x" appears beside the documents folder, and the list reads back
    // under that account.
    signIn(u"../x"_s);
    ASSERT_TRUE(OVActivityListArchive::saveActivityList({OVActivityListModel{u"88"_s, {}, u"秋季"_s, {}}}));
    const QString documents = QDir(OVLocalPathHelper::documentsPath()).canonicalPath();
    const QString written = QFileInfo(OVLocalPathHelper::ovPath_activityListPath()).canonicalFilePath();
    EXPECT_TRUE(written.startsWith(documents + u'/')) << written.toStdString();
    EXPECT_EQ(QFileInfo(written).dir().dirName(), u"ArchiverPath"_s);
    EXPECT_FALSE(QFileInfo::exists(QDir(documents).filePath(u"../x"_s))) << "nothing outside the documents";
    EXPECT_EQ(names(OVActivityListArchive::activityList()), (QStringList{u"秋季"_s}));
}

// The option lists of the maintenance screen: from the server's reply into the account's file and back.
TEST_F(Archives, TheOptionListsSurviveTheFileAsTheServerSentThem) {
    // The reply mixes a number into age_group, gives an empty house_term, no urgent, and progress
    // keys out of order.
    server.reply(OVReqMethod::kGetPubData, orvotest::ok(QJsonDocument::fromJson(R"({
        "age_group": ["10-20", "21-30", 50], "house_term": [], "sex": ["男", "女"],
        "progress": {"10": "验收", "2": "拆改", "1": "设计"}})")
                                                            .object()));
    std::optional<OVCustomerDetailConfig> fetched;
    OVBaseReq::customerReqForUserInfoPublicConfigWithFinishBlock([&](bool, const QString &, const auto &age,
                                                                     const auto &term, const auto &progress,
                                                                     const auto &urgent, const auto &sex) {
        // fromReply takes the five values the request's callback hands on; the result is saved
        // only after waitUntil has seen it.
        fetched = OVCustomerDetailConfig::fromReply(age, term, progress, urgent, sex);
    });
    ASSERT_TRUE(orvotest::waitUntil([&] { return fetched.has_value(); }));
    ASSERT_TRUE(fetched->save());

    signIn(u"10002"_s);
    EXPECT_FALSE(OVCustomerDetailConfig::read().has_value());
    signIn(u"10001"_s);
    const std::optional<OVCustomerDetailConfig> read = OVCustomerDetailConfig::read();
    ASSERT_TRUE(read.has_value());
    // The number 50 comes back as "50"; progress comes back as a list of one-key objects in
    // numeric key order, 1, 2, 10, so index 2 holds key "10".
    EXPECT_EQ(read->ageList, (QStringList{u"10-20"_s, u"21-30"_s, u"50"_s}));
    EXPECT_EQ(read->houseTermList, QStringList());
    EXPECT_FALSE(read->urgentList.has_value()) << "missing from the reply, missing from the file";
    EXPECT_EQ(read->sexList, (QStringList{u"男"_s, u"女"_s}));
    ASSERT_TRUE(read->progressDic.has_value());
    QStringList keys;
    for (const QJsonValue &step : *read->progressDic) keys.append(step.toObject().keys());
    EXPECT_EQ(keys, (QStringList{u"1"_s, u"2"_s, u"10"_s}));
    EXPECT_EQ(read->progressDic->at(2).toObject().value(u"10"_s).toString(), u"验收"_s);

    const QJsonObject file =
        *platform::KeyedArchive::unarchiveDictionary(OVLocalPathHelper::ovPath_CustomerDetailConfigPath());
    // Only four keys are written: urgentList is absent because the reply had no urgent.
    EXPECT_EQ(file.keys(), (QStringList{u"ageList"_s, u"houseTermList"_s, u"progressDic"_s, u"sexList"_s}));
}

// A default config saves but reads as none. A file whose known key holds a string and whose
// unknown key holds a list also reads as none.
TEST_F(Archives, AnEmptyOptionDictionaryCountsAsNoFile) {
    ASSERT_TRUE(OVCustomerDetailConfig{}.save());
    EXPECT_FALSE(OVCustomerDetailConfig::read().has_value());
    ASSERT_NO_FATAL_FAILURE(writeFile(OVLocalPathHelper::ovPath_CustomerDetailConfigPath(),
                                      R"({"sexList": "男", "other": [1]})"));
    EXPECT_FALSE(OVCustomerDetailConfig::read().has_value()) << "no list under the known keys";
}

}  // namespace
