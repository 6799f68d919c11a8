/*
 * Runs the client's update check end to end against a local HTTPS server and judges it by what is
 * left behind: files in a temporary folder, the process-wide version strings, the log and the
 * server's request counts. A typical test publishes an update file, the version list it leads to
 * and the files the list names, then steps the engine until the check calls back. The settings are
 * static variables, so the fixture saves them before a test and restores them after it. A
 * successful update moves app_version, so a test that checks again must first set it back.
 */
#include "ServicesTestSupport.h"
#include "UpdateTestServer.h"

#include "engine/Log.h"
#include "services/config/DownloadConfig.h"
#include "services/config/GameConfig.h"
#include "services/update/DownloadMgr.h"
#include "services/update/VersionConfig.h"
#include "services/update/VersionHelper.h"
#include "services/update/VersionMgr.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <optional>

namespace {

using TestServers::UpdateTestServer;
using Fault = UpdateTestServer::Fault;

// What the server offers. Both differ from the 1.38 and 251204.1 that SetUp gives the client, so
// the version strings show whether an update was installed.
constexpr const char* kServerApp = "1.39";
constexpr const char* kServerRes = "R1";

// Gives each test its own server, data folder and engine. Only the certificates are shared by the
// suite.
class VersionMgrTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_certificates = std::make_unique<TestServers::TestCertificates>(TestServers::TestCertificates::generate());
    }
    static void TearDownTestSuite() { s_certificates.reset(); }

    void SetUp() override
    {
        // Filled by position, so the order must match the members of Saved. Five of the six are
        // strings, and a swapped pair would still compile. It has to come before the assignments
        // below overwrite the globals.
        m_saved = {DownloadConfig::downLoadPath, DownloadConfig::settings, VersionConfig::app_version,
                   VersionConfig::res_version,   GameConfig::Protocol,     GameConfig::Server};
        m_data = std::make_unique<ServicesTest::TempDir>();
        ASSERT_TRUE(s_certificates->writeCaFile(m_scratch.file("ca.pem")));
        DownloadConfig::downLoadPath = m_data->path();
        // Makes the client accept the server's certificate. UntrustedCertificateIsRefused points
        // this at another authority to see the opposite.
        DownloadConfig::settings.caFile = m_scratch.file("ca.pem");
        DownloadConfig::settings.retryDelaySeconds = 0.005;
        DownloadConfig::settings.retryMaxDelaySeconds = 0.02;
        // Several tests depend on 3: one expects the text "failed after 3 attempts", and another
        // lets a file fail twice so that the third and last attempt succeeds.
        DownloadConfig::settings.maxAttempts = 3;
        DownloadConfig::settings.stallTimeoutSeconds = 1;
        DownloadConfig::settings.connectTimeoutMs = 5000;
        // The build's version selects both the update file, /Android/1.38/update.txt, and the name
        // of the local list, 1.38-VersionFile.txt.
        VersionConfig::app_version = "1.38";
        VersionConfig::res_version = "251204.1";
        m_server = std::make_unique<UpdateTestServer>(*s_certificates);
        m_server->start();
        GameConfig::Protocol = "https";
        GameConfig::Server = m_server->hostAndPort();
    }

    void TearDown() override
    {
        // The order matters: first the manager, then the engine with its downloads, then the
        // server, and only then the globals, so that nothing still running sees the settings
        // change.
        m_mgr.reset();
        m_engine.reset(); // stops the downloads
        m_server->stop();
        DownloadConfig::downLoadPath = m_saved.path;
        DownloadConfig::settings = m_saved.settings;
        VersionConfig::app_version = m_saved.app;
        VersionConfig::res_version = m_saved.res;
        GameConfig::Protocol = m_saved.protocol;
        GameConfig::Server = m_saved.server;
    }

    std::string base() const { return "https://" + m_server->hostAndPort(); }
    // Gives /Android/1.39/R1/VersionFile.txt. Only the list lies under the resource version; the
    // files lie under the folder that their own list line names.
    static std::string listPath()
    {
        return std::string("/Android/") + kServerApp + "/" + kServerRes + "/VersionFile.txt";
    }
    static std::string filePath(const std::string& version, const std::string& path)
    {
        return std::string("/Android/") + kServerApp + "/" + version + "/" + path;
    }

    void serveUpdateFile(const std::string& text) { m_server->setFile("/Android/1.38/update.txt", text); }
    // Type 1 sends the client on to the version list. The base is only scheme, host and port,
    // because the client itself appends /Android/ and the app version.
    void serveUpdateType1() { serveUpdateFile(base() + ",1," + kServerApp + "," + kServerRes + "\r\n"); }

    // Serves `files` (path, content) and a list naming them in version folder "v2".
    void serveFiles(const std::vector<std::pair<std::string, std::string>>& files, bool upperCaseDigests = false)
    {
        std::string list;
        for (const auto& [path, content] : files) {
            // The digest is that of the real content, so a download passes its verification unless
            // a test sets a fault on the path.
            std::string md5 = VersionHelper::GetMd5OfBytes(content);
            if (upperCaseDigests)
                for (char& c : md5)
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            list += path + "," + md5 + ",v2\n";
            m_server->setFile(filePath("v2", path), content);
        }
        // The last line of a list is the resource version. Without files the whole list is just
        // "R1", which is still valid.
        list += kServerRes;
        m_server->setFile(listPath(), list);
    }

    struct Outcome {
        bool success;
        bool hotfix;
    };
    // Runs one check to its callback.
    Outcome runCheck()
    {
        // An existing manager is kept, so a test can run two checks on one object. Tests that need
        // a fresh one reset m_mgr first.
        if (!m_mgr)
            m_mgr = std::make_unique<VersionMgr>();
        // Loads the client's versions and the local list, if there is one, before the check
        // starts.
        m_mgr->GetClientVersion();
        std::optional<Outcome> outcome;
        int calls = 0;
        m_mgr->StartCheckVersion([&](bool success, bool hotfix) {
            ++calls;
            outcome = Outcome{success, hotfix};
        });
        // EXPECT and not ASSERT, since gtest's fatal assertions need a function that returns void.
        // A check that never calls back is reported here and then returned as a failure.
        EXPECT_TRUE(pump([&] { return outcome.has_value(); }));
        // Nothing else may arrive for this check.
        m_engine->steps(5, 0.01);
        EXPECT_EQ(calls, 1);
        return outcome.value_or(Outcome{false, false});
    }

    // Fixed to 1.38 and not taken from app_version, so it still names the right file after a check
    // has moved the version to 1.39.
    std::string localList() const { return m_data->file("1.38-VersionFile.txt"); }
    // Steps the engine until done holds. Callers check the result before they read what a callback
    // has stored.
    bool pump(const std::function<bool()>& done) { return ServicesTest::stepUntil(*m_engine, done, 0.01, 200000); }

    static inline std::unique_ptr<TestServers::TestCertificates> s_certificates;
    struct Saved {
        std::string path;
        DownloadSettings settings;
        std::string app, res, protocol, server;
    } m_saved;
    // Kept apart from m_data, so that certificate files do not lie in the folder the checks write
    // to.
    ServicesTest::TempDir m_scratch;
    std::unique_ptr<ServicesTest::TempDir> m_data;
    std::unique_ptr<UpdateTestServer> m_server;
    std::unique_ptr<Engine::SteppedRuntime> m_engine = std::make_unique<Engine::SteppedRuntime>();
    std::unique_ptr<VersionMgr> m_mgr;
};

// Asks only for the update file, to see the parsed fields. Four fields are needed and the second
// must be a number: "B,1,A,R" gives type 1 and the download base "B/Android/A". Anything else
// gives type 0 with empty strings.
TEST_F(VersionMgrTest, UpdateFileFieldsAsTheServerWritesThem)
{
    struct Case {
        const char* name;
        std::string text;
        int type;
        std::string base, app, res;
        // Tells an unparseable file from a genuine type 0, since both report that type.
        int parseErrors;
    };
    const std::vector<Case> cases = {
        {"four fields", "B,1,A,R", 1, "B/Android/A", "A", "R", 0},
        {"carriage return and line feed at the end", "B,1,A,R\r\n", 1, "B/Android/A", "A", "R", 0},
        {"fields after the fourth ignored", "B,0,A,R,extra", 0, "B/Android/A", "A", "R", 0},
        {"three fields: unparseable, nothing to update", "B,1,A", 0, "", "", "", 1},
        {"update type not a number: unparseable", "B,x1,A,R", 0, "", "", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        serveUpdateFile(c.text);
        Engine::LogCapture capture;
        VersionMgr mgr;
        mgr.GetClientVersion();
        std::optional<VersionMgr::VersionResultFromServer> result;
        // The arguments are called "ignored" because the expected values all come from the served
        // text.
        mgr.CheckVersionFromServer("ignored", "ignored", [&](const auto& r) { result = r; });
        // Fatal, because the lines below dereference the result.
        ASSERT_TRUE(pump([&] { return result.has_value(); }));
        EXPECT_EQ(result->versionType, c.type);
        EXPECT_EQ(result->downloadBaseUrl, c.base);
        EXPECT_EQ(result->appVersion, c.app);
        EXPECT_EQ(result->serverResVersion, c.res);
        EXPECT_EQ(capture.count(Engine::LogLevel::Error, "Can not parse last update file with content"), c.parseErrors);
    }
}

// Covers the three states a listed file can be in: same.txt already matches its digest and is not
// requested, old.txt differs and is replaced, and ui/start does not exist yet and needs a new
// folder.
TEST_F(VersionMgrTest, ChangedFilesAreDownloadedVerifiedAndListed)
{
    ServicesTest::writeFile(m_data->file("same.txt"), "unchanged");
    ServicesTest::writeFile(m_data->file("old.txt"), "old content");
    serveUpdateType1();
    serveFiles({{"same.txt", "unchanged"}, {"old.txt", "new content"}, {"ui/start", "bundle bytes"}});

    // A manager that has loaded no list knows no file.
    EXPECT_FALSE(VersionMgr().CheckFileIsInVersionFile("ui/start"));
    const Outcome outcome = runCheck();
    EXPECT_TRUE(outcome.success);
    EXPECT_FALSE(outcome.hotfix);
    EXPECT_EQ(m_server->requestCount(filePath("v2", "same.txt")), 0);
    EXPECT_EQ(m_server->requestCount(filePath("v2", "old.txt")), 1);
    EXPECT_EQ(ServicesTest::readFile(m_data->file("old.txt")), "new content");
    EXPECT_EQ(ServicesTest::readFile(m_data->file("ui/start")), "bundle bytes");
    // A download is written under the target's name plus .tmp first; none may remain after a
    // success.
    EXPECT_FALSE(std::filesystem::exists(m_data->file("old.txt.tmp")));

    // The local list is named after the build's version, written with a
    // byte-order mark; the versions move to the server's afterwards.
    const std::string list = ServicesTest::readFile(localList());
    // The entries keep the order of the served list, so same.txt comes first.
    EXPECT_TRUE(list.starts_with("\xEF\xBB\xBF"
                                 "same.txt,"));
    EXPECT_TRUE(list.ends_with("\nR1"));
    EXPECT_EQ(VersionConfig::app_version, kServerApp);
    EXPECT_EQ(VersionConfig::res_version, kServerRes);
    EXPECT_TRUE(m_mgr->CheckFileIsInVersionFile("ui/start"));
    // Names in the list are compared with regard to case.
    EXPECT_FALSE(m_mgr->CheckFileIsInVersionFile("UI/start"));
    EXPECT_EQ(DownloadMgr::getInstance()->getDownProgress(), 1.0f);

    // A new run reads that list back.
    VersionConfig::app_version = "1.38";
    VersionMgr next;
    // The check had moved app_version to 1.39. It is back at 1.38 here because the list is named
    // after the build's version.
    next.GetClientVersion();
    EXPECT_TRUE(next.CheckFileIsInVersionFile("old.txt"));
    // Comes from the last line of the local list, not from a request.
    EXPECT_EQ(next.resVersion(), kServerRes);
}

// No file is fetched, yet the list must be written, because the next start takes its resource
// version from it.
TEST_F(VersionMgrTest, NothingDifferentStillRewritesTheListAndVersions)
{
    ServicesTest::writeFile(m_data->file("a.txt"), "A");
    serveUpdateType1();
    serveFiles({{"a.txt", "A"}});
    EXPECT_TRUE(runCheck().success);
    EXPECT_EQ(m_server->requestCount(filePath("v2", "a.txt")), 0);
    EXPECT_TRUE(std::filesystem::exists(localList()));
    EXPECT_EQ(VersionConfig::res_version, kServerRes);
}

// The second callback argument turns true for this path. The files of
// ChangedFilesAreDownloadedVerifiedAndListed leave it false.
TEST_F(VersionMgrTest, HotFixPathReportsTheAssemblyUpdated)
{
    serveUpdateType1();
    serveFiles({{"hotfix/HotFix_Common.dll", "code"}});
    const Outcome outcome = runCheck();
    EXPECT_TRUE(outcome.success);
    EXPECT_TRUE(outcome.hotfix);
}

// GetMd5OfBytes writes lower case, and the test whether a local file is current compares the text
// exactly, so an upper-case digest never matches and two checks make two requests. The
// verification after the download does accept upper case, or the first check would already fail.
TEST_F(VersionMgrTest, UpperCaseDigestsFetchEveryFileEveryCheck)
{
    ServicesTest::writeFile(m_data->file("a.txt"), "A");
    serveUpdateType1();
    serveFiles({{"a.txt", "A"}}, true);
    EXPECT_TRUE(runCheck().success);
    // The first check left 1.39 here, and the server has an update file for 1.38 only.
    VersionConfig::app_version = "1.38";
    EXPECT_TRUE(runCheck().success);
    EXPECT_EQ(m_server->requestCount(filePath("v2", "a.txt")), 2);
}

// Whatever goes wrong with a download, the client must end where it began: old content, no list,
// old version. Each case sets the starting state up again, because server, folder and globals live
// on through the loop.
TEST_F(VersionMgrTest, BadDownloadsNeverReplaceTheLocalCopy)
{
    struct Case {
        const char* name;
        Fault fault;
        int status;
    };
    const std::vector<Case> cases = {
        {"wrong digest", Fault::WrongBody, 0},
        {"truncated body", Fault::Truncated, 0},
        {"server error", Fault::Status, 503},
        {"stalled body", Fault::Stall, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServicesTest::writeFile(m_data->file("data.bin"), "good old copy");
        // Removing a file that does not exist is no error, so this also works in the first case.
        std::filesystem::remove(localList());
        VersionConfig::app_version = "1.38";
        serveUpdateType1();
        serveFiles({{"data.bin", "a newer copy of the data"}});
        // The count of -1 keeps the fault on for each request, so that no retry can succeed.
        m_server->setFault(filePath("v2", "data.bin"), c.fault, -1, c.status);
        // The server keeps counting across the cases, so only the difference is compared, which is
        // 3 for each.
        const int before = m_server->requestCount(filePath("v2", "data.bin"));
        // Makes runCheck build a new manager, so nothing from the previous case is left in memory.
        m_mgr.reset();

        EXPECT_FALSE(runCheck().success);
        EXPECT_EQ(m_server->requestCount(filePath("v2", "data.bin")) - before, DownloadConfig::settings.maxAttempts);
        EXPECT_EQ(ServicesTest::readFile(m_data->file("data.bin")), "good old copy");
        // A list left here would make the next start report R1 while data.bin is still the old
        // copy.
        EXPECT_FALSE(std::filesystem::exists(localList()));
        EXPECT_EQ(VersionConfig::app_version, "1.38");
        EXPECT_FALSE(m_mgr->CheckFileIsInVersionFile("data.bin"));
    }
}

// Attempts are counted for each address and not for the check. One failure of the update file, one
// of the list and two of a.txt make four, more than maxAttempts, and the check still succeeds. The
// last number for setFault is the status, the one before it how many requests fail.
TEST_F(VersionMgrTest, TransientFaultsAreRetriedWithinTheBound)
{
    serveUpdateType1();
    serveFiles({{"a.txt", "A"}});
    m_server->setFault("/Android/1.38/update.txt", Fault::Status, 1, 500);
    m_server->setFault(listPath(), Fault::Truncated, 1);
    m_server->setFault(filePath("v2", "a.txt"), Fault::WrongBody, 2);
    EXPECT_TRUE(runCheck().success);
    EXPECT_EQ(m_server->requestCount("/Android/1.38/update.txt"), 2);
    EXPECT_EQ(m_server->requestCount(listPath()), 2);
    EXPECT_EQ(m_server->requestCount(filePath("v2", "a.txt")), 3);
    EXPECT_EQ(ServicesTest::readFile(m_data->file("a.txt")), "A");
}

// The list holds a path that climbs out with ../, an absolute path, one that climbs out with a
// backslash, and a good one. Each bad line is logged and skipped, and the rest of the update goes
// on, so the check succeeds with three errors.
TEST_F(VersionMgrTest, PathsLeavingTheDataFolderAreRefused)
{
    // Contains the data folder's own name, so that an unrelated file in the shared parent folder
    // is not mistaken for an escaped one.
    const std::string outside = std::filesystem::path(m_data->path()).filename().string() + "-escaped.txt";
    serveUpdateType1();
    const std::string md5 = VersionHelper::GetMd5OfBytes("evil");
    m_server->setFile(listPath(),
                      "../" + outside + "," + md5 + ",v2\n" + m_data->path() + "/abs.txt," + md5 + ",v2\n..\\" +
                          outside + "," + md5 + ",v2\nok.txt," + VersionHelper::GetMd5OfBytes("fine") + ",v2\n" +
                          kServerRes);
    m_server->setFile(filePath("v2", "ok.txt"), "fine");
    Engine::LogCapture capture;
    EXPECT_TRUE(runCheck().success);
    EXPECT_EQ(capture.count(Engine::LogLevel::Error, "refused path"), 3);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(m_data->path()).parent_path() / outside));
    EXPECT_EQ(ServicesTest::readFile(m_data->file("ok.txt")), "fine");
    // The refusal has to come before the download: neither escaping name may even have been
    // requested.
    for (const std::string& path : m_server->requestLog())
        EXPECT_EQ(path.find("escaped"), std::string::npos) << path;
    EXPECT_FALSE(m_mgr->CheckFileIsInVersionFile("../" + outside));
}

// The list must not overwrite files the client keeps for itself. Names are matched without regard
// to case, credentials is covered as a folder with all it contains, and any name ending in .tmp is
// refused because downloads use such names.
TEST_F(VersionMgrTest, TheClientsOwnFilesAreNeverReplaced)
{
    // The other spellings matter because on a file system that ignores case, userdefault.XML and
    // UserDefault.xml are the same file.
    const std::vector<std::string> own = {
        "UserDefault.xml",
        "userdefault.XML",
        "UserDefault.xml.tmp",
        "credentials/deletetoken",
        "Credentials/other",
        "credentials",
        "1.38-VersionFile.txt",
        "VersionFile.txt",
        "link_timeout.json",
        "a.txt.tmp",
        "sub/b.TMP",
    };
    // The entry "credentials" is already a folder by then and cannot be written as a file, so the
    // token inside it is written again instead.
    for (const std::string& path : own)
        ServicesTest::writeFile(m_data->file(path == "credentials" ? "credentials/deletetoken" : path), "mine");
    ::chmod(m_data->file("credentials/deletetoken").c_str(), 0600);
    serveUpdateType1();
    std::string list;
    // Each path is really served and has a correct digest, so only the rule about names can stop
    // its installation.
    for (const std::string& path : own) {
        list += path + "," + VersionHelper::GetMd5OfBytes("theirs") + ",v2\n";
        m_server->setFile(filePath("v2", path), "theirs");
    }
    list += "ok.txt," + VersionHelper::GetMd5OfBytes("fine") + ",v2\n" + kServerRes;
    m_server->setFile(listPath(), list);
    m_server->setFile(filePath("v2", "ok.txt"), "fine");

    Engine::LogCapture capture;
    EXPECT_TRUE(runCheck().success);
    EXPECT_EQ(capture.count(Engine::LogLevel::Error, "refused path of the client's own files"),
              static_cast<int>(own.size()));
    EXPECT_EQ(ServicesTest::readFile(m_data->file("ok.txt")), "fine");
    for (const std::string& path : own) {
        SCOPED_TRACE(path);
        EXPECT_EQ(m_server->requestCount(filePath("v2", path)), 0);
        EXPECT_FALSE(m_mgr->CheckFileIsInVersionFile(path));
        // "credentials" is a folder, so there is no content to read.
        if (path != "credentials" && path != "1.38-VersionFile.txt") { // the check rewrites its own list
            EXPECT_EQ(ServicesTest::readFile(m_data->file(path)), "mine");
        }
    }
    struct stat st {};
    ASSERT_EQ(::stat(m_data->file("credentials/deletetoken").c_str(), &st), 0);
    // The unchanged mode shows that the token file was not replaced by a newly created one.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// What counts is where a path ends once links to folders are followed: "inner" leads back into the
// data folder and is allowed, "linked" leads out and is refused. A link in the place of the file
// itself is replaced and not followed.
TEST_F(VersionMgrTest, WritesStayInsideThePersistentFolder)
{
    ServicesTest::TempDir outside;
    // Both targets lie outside the data folder. Their text would change if anything were written
    // through a link.
    ServicesTest::writeFile(outside.file("target.txt"), "outside");
    ServicesTest::writeFile(outside.file("temp-target.txt"), "outside");
    std::filesystem::create_symlink(outside.path(), m_data->file("linked"));
    std::filesystem::create_directories(m_data->file("real"));
    std::filesystem::create_symlink(m_data->file("real"), m_data->file("inner"));
    std::filesystem::create_symlink(outside.file("target.txt"), m_data->file("file-link.txt"));
    // This is the temporary name for temp-link.txt. Simply opening it for writing would follow the
    // link and change the file outside.
    std::filesystem::create_symlink(outside.file("temp-target.txt"), m_data->file("temp-link.txt.tmp"));
    struct Case {
        const char* name;
        std::string path;
        bool success;
        std::string written; // where the new copy must be, when the check succeeds
    };
    const std::vector<Case> cases = {
        {"into a folder linked outside", "linked/evil.txt", false, ""},
        {"a new folder below a folder linked outside", "linked/new/evil.txt", false, ""},
        {"into a folder linked inside", "inner/a.txt", true, "real/a.txt"},
        {"over a file linked outside: the link is replaced", "file-link.txt", true, "file-link.txt"},
        {"past a temporary name linked outside", "temp-link.txt", true, "temp-link.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(localList());
        VersionConfig::app_version = "1.38";
        serveUpdateType1();
        serveFiles({{c.path, "new copy"}});
        m_mgr.reset();
        Engine::LogCapture capture;
        EXPECT_EQ(runCheck().success, c.success);
        if (c.success) {
            EXPECT_EQ(ServicesTest::readFile(m_data->file(c.written)), "new copy");
            // The content alone proves little, since reading follows a link too. is_symlink looks
            // at the entry itself and shows that it was replaced.
            EXPECT_FALSE(std::filesystem::is_symlink(m_data->file(c.written)));
        } else {
            EXPECT_EQ(capture.count(Engine::LogLevel::Error, "lies outside"), 1);
        }
        EXPECT_EQ(ServicesTest::readFile(outside.file("target.txt")), "outside");
        EXPECT_EQ(ServicesTest::readFile(outside.file("temp-target.txt")), "outside");
        EXPECT_FALSE(std::filesystem::exists(outside.file("evil.txt")));
        // The refusal must come before folders are created, or "linked/new" would appear outside.
        EXPECT_FALSE(std::filesystem::exists(outside.file("new")));
    }
}

// One line without its three fields spoils the whole list, even though a.txt before it is good.
// Such a list counts as a failed download, so it is requested again until the attempts run out,
// and no file from it is fetched.
TEST_F(VersionMgrTest, APartialVersionListIsNeverInstalled)
{
    serveUpdateType1();
    m_server->setFile(listPath(), "a.txt," + VersionHelper::GetMd5OfBytes("A") + ",v2\nbroken-line\nR1");
    m_server->setFile(filePath("v2", "a.txt"), "A");
    EXPECT_FALSE(runCheck().success);
    EXPECT_EQ(m_server->requestCount(listPath()), DownloadConfig::settings.maxAttempts);
    EXPECT_EQ(m_server->requestCount(filePath("v2", "a.txt")), 0);
    EXPECT_FALSE(std::filesystem::exists(localList()));
    EXPECT_FALSE(m_mgr->CheckFileIsInVersionFile("a.txt"));
}

TEST_F(VersionMgrTest, UnreachableServerEndsInTheFailureCallback)
{
    // TearDown stops the server again, so stop() has to bear a second call.
    m_server->stop(); // nothing listens on its port any more
    Engine::LogCapture capture;
    EXPECT_FALSE(runCheck().success);
    // Each attempt logs one warning; the single error comes after the last one.
    EXPECT_EQ(capture.count(Engine::LogLevel::Warning, "download failed"), DownloadConfig::settings.maxAttempts);
    EXPECT_EQ(capture.count(Engine::LogLevel::Error, "failed after 3 attempts"), 1);
}

TEST_F(VersionMgrTest, UntrustedCertificateIsRefused)
{
    // Type 0 would make the check succeed if the file could be read, so a failure here can only
    // come from the connection.
    serveUpdateFile("B,0,A,R");
    const TestServers::TestCertificates other = TestServers::TestCertificates::generate();
    ASSERT_TRUE(other.writeCaFile(m_scratch.file("other.pem")));
    DownloadConfig::settings.caFile = m_scratch.file("other.pem");
    DownloadConfig::settings.maxAttempts = 1;
    EXPECT_FALSE(runCheck().success);
    // The certificate is rejected during the TLS handshake, before any HTTP request is sent.
    EXPECT_EQ(m_server->requestCount("/Android/1.38/update.txt"), 0);
}

// The first case spoils the address of the update file, the others the base address that the
// update file hands on. In each the check must fail before the version list is requested.
TEST_F(VersionMgrTest, OnlyHttpsAddressesAreFetched)
{
    const std::string host = m_server->hostAndPort();
    struct Case {
        const char* name;
        std::string protocol;
        std::string updateFile;
        std::string refused; // the address the error names
    };
    const std::vector<Case> cases = {
        {"update file over http", "http", base() + ",1,1.39,R1", "http://" + host + "/Android/1.38/update.txt"},
        {"base without a scheme", "https", host + ",1,1.39,R1", host + "/Android/1.39/R1/VersionFile.txt"},
        {"base over http", "https", "http://" + host + ",1,1.39,R1",
         "http://" + host + "/Android/1.39/R1/VersionFile.txt"},
        {"base of another scheme", "https", "file://" + m_scratch.path() + ",1,1.39,R1",
         "file://" + m_scratch.path() + "/Android/1.39/R1/VersionFile.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameConfig::Protocol = c.protocol;
        serveUpdateFile(c.updateFile);
        serveFiles({{"a.txt", "A"}});
        ServicesTest::writeFile(m_scratch.file("Android/1.39/R1/VersionFile.txt"), "a.txt,00,v2\nR1");
        m_mgr.reset();
        Engine::LogCapture capture;
        EXPECT_FALSE(runCheck().success);
        // One error although three attempts are allowed: a refused address is not tried again.
        EXPECT_EQ(capture.count(Engine::LogLevel::Error, "only https"), 1);
        EXPECT_EQ(capture.count(Engine::LogLevel::Error, c.refused + ": only https"), 1);
        EXPECT_EQ(m_server->requestCount(listPath()), 0);
        EXPECT_FALSE(std::filesystem::exists(localList()));
        EXPECT_FALSE(std::filesystem::exists(m_data->file("a.txt")));
        EXPECT_EQ(VersionConfig::app_version, "1.38");
    }
    GameConfig::Protocol = "https";

    // The download manager itself refuses them too, for every caller.
    const int before = m_server->requestCount("/Android/1.38/update.txt");
    Engine::LogCapture capture;
    std::optional<bool> fetched;
    // A refused address still gets its callback, with a null request. The same path is served over
    // https, so only the scheme can be the reason.
    DownloadMgr::getInstance()->Download(
        "http://" + host + "/Android/1.38/update.txt", [&](std::shared_ptr<WebRequest> r) { fetched = r != nullptr; },
        0);
    ASSERT_TRUE(pump([&] { return fetched.has_value(); }));
    EXPECT_FALSE(*fetched);
    EXPECT_EQ(capture.count(Engine::LogLevel::Error, "http://" + host + "/Android/1.38/update.txt: only https"), 1);
    EXPECT_EQ(m_server->requestCount("/Android/1.38/update.txt"), before);
}

// A list holds plain names, which are encoded for the address only. The slash stays a separator,
// while a space becomes %20, ? becomes %3F, # %23, % %25 and + %2B. The version folder "v 2" is
// encoded as well, and the file on disk keeps its plain name.
TEST_F(VersionMgrTest, ListPathsAreEncodedSegmentBySegment)
{
    serveUpdateType1();
    // Left as they are, ? would start a query and # a fragment, and the server would be asked for
    // a shorter path.
    const std::string odd = "dir with space/a b?#%+.txt";
    std::string list = odd + "," + VersionHelper::GetMd5OfBytes("odd") + ",v 2\n";
    list += "plain/b.txt," + VersionHelper::GetMd5OfBytes("plain") + ",v2\n";
    m_server->setFile(listPath(), list + kServerRes);
    m_server->setFile(filePath("v%202", "dir%20with%20space/a%20b%3F%23%25%2B.txt"), "odd");
    m_server->setFile(filePath("v2", "plain/b.txt"), "plain");
    EXPECT_TRUE(runCheck().success);
    EXPECT_EQ(ServicesTest::readFile(m_data->file(odd)), "odd");
    EXPECT_EQ(ServicesTest::readFile(m_data->file("plain/b.txt")), "plain");
    EXPECT_TRUE(m_mgr->CheckFileIsInVersionFile(odd));
}

TEST_F(VersionMgrTest, TricklingServerEndsTheAttempt)
{
    // 20 bytes a second stays under the lower limit for its whole window.
    DownloadConfig::settings.lowSpeedBytesPerSecond = 1000;
    DownloadConfig::settings.stallTimeoutSeconds = 1;
    // At 20 bytes a second the 100000 bytes would need 5000 seconds. The window of 1 second ends
    // well before this limit, so each attempt fails as too slow and not for its total time.
    DownloadConfig::settings.totalTimeoutSeconds = 5;
    DownloadConfig::settings.maxAttempts = 2;
    serveUpdateType1();
    serveFiles({{"slow.bin", std::string(100000, 's')}});
    m_server->setFault(filePath("v2", "slow.bin"), Fault::Trickle);
    Engine::LogCapture capture;
    EXPECT_FALSE(runCheck().success);
    EXPECT_EQ(m_server->requestCount(filePath("v2", "slow.bin")), 2);
    EXPECT_EQ(capture.count(Engine::LogLevel::Warning, "too slow"), 2);
    EXPECT_FALSE(std::filesystem::exists(m_data->file("slow.bin")));
}

TEST_F(VersionMgrTest, ACheckEndsAtItsTimeBound)
{
    // Each attempt is fast enough to go on, and there are attempts to spare;
    // the check as a whole is not.
    DownloadConfig::settings.lowSpeedBytesPerSecond = 1;
    DownloadConfig::settings.stallTimeoutSeconds = 5;
    DownloadConfig::settings.totalTimeoutSeconds = 60;
    // The only bound within reach: 20 bytes a second lies above the limit of 1, an attempt may
    // last 60 seconds, and 100 attempts are allowed.
    DownloadConfig::settings.checkTimeoutSeconds = 1.5;
    DownloadConfig::settings.maxAttempts = 100;
    serveUpdateType1();
    serveFiles({{"slow.bin", std::string(100000, 's')}});
    m_server->setFault(filePath("v2", "slow.bin"), Fault::Trickle);
    Engine::LogCapture capture;
    EXPECT_FALSE(runCheck().success);
    EXPECT_GE(m_server->requestCount(filePath("v2", "slow.bin")), 1);
    EXPECT_EQ(capture.count(Engine::LogLevel::Error, "check ran longer than 1.5 s"), 1);
    // The check must end for its time alone, so no error may speak of used-up attempts.
    EXPECT_EQ(capture.count(Engine::LogLevel::Error, "attempts"), 0);
    EXPECT_FALSE(std::filesystem::exists(m_data->file("slow.bin")));
    EXPECT_FALSE(std::filesystem::exists(localList()));
}

// Types 0 and 1 are known. Type 0 and an unparseable file succeed without installing anything, so
// the 9.9 in the text is not taken over; type 7 is reported as a failure.
TEST_F(VersionMgrTest, UpdateTypesDecideTheCheck)
{
    struct Case {
        const char* name;
        std::string text;
        bool success;
    };
    const std::vector<Case> cases = {
        {"type 0: nothing to update", "B,0,9.9,R9", true},
        {"unparseable: nothing to update", "B,1,A", true},
        {"unknown type: failure", "B,7,A,R", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        serveUpdateFile(c.text);
        m_mgr.reset();
        EXPECT_EQ(runCheck().success, c.success);
        EXPECT_EQ(VersionConfig::app_version, "1.38");
        EXPECT_FALSE(std::filesystem::exists(localList()));
    }
}

TEST_F(VersionMgrTest, ListIsNamedAfterTheBuildVersion)
{
    serveUpdateType1();
    // An empty list is a complete update: it has no files but still moves the versions.
    serveFiles({});
    EXPECT_TRUE(runCheck().success);
    EXPECT_TRUE(std::filesystem::exists(m_data->file("1.38-VersionFile.txt")));
    EXPECT_FALSE(std::filesystem::exists(m_data->file("1.39-VersionFile.txt")));
    EXPECT_EQ(VersionConfig::app_version, "1.39");
}

TEST_F(VersionMgrTest, ClientVersionFromTheLocalList)
{
    EXPECT_EQ(DownloadMgr::getInstance()->getDownProgress(), 0.0f); // no request yet
    VersionMgr mgr;
    // Without a local list the manager takes the versions the build was given.
    mgr.GetClientVersion();
    EXPECT_EQ(mgr.resVersion(), "251204.1");
    EXPECT_EQ(mgr.appVersion(), "1.38");
    EXPECT_FALSE(mgr.CheckFileIsInVersionFile("a.txt"));

    // The literal is split because a hex escape takes in every hex digit after it, and the "a" of
    // a.txt would become part of \xBF.
    ServicesTest::writeFile(localList(),
                            "\xEF\xBB\xBF"
                            "a.txt,00,v\n300.5");
    VersionMgr withList;
    withList.GetClientVersion();
    EXPECT_EQ(withList.resVersion(), "300.5");
    // Loading a list changes the global version too, not just the manager's own.
    EXPECT_EQ(VersionConfig::res_version, "300.5");
    EXPECT_TRUE(withList.CheckFileIsInVersionFile("a.txt"));
    // Both managers are alive here, and Instance() gives the later one.
    EXPECT_EQ(VersionMgr::Instance(), &withList);

    // A damaged local list is not trusted.
    ServicesTest::writeFile(localList(), "a.txt,00\n300.6");
    VersionConfig::res_version = "251204.1";
    Engine::LogCapture capture;
    // "a.txt,00" has two fields instead of three, so the whole list is dropped, including its
    // version 300.6. The global was set back above because the good list had changed it to 300.5.
    VersionMgr damaged;
    damaged.GetClientVersion();
    EXPECT_EQ(damaged.resVersion(), "251204.1");
    EXPECT_FALSE(damaged.CheckFileIsInVersionFile("a.txt"));
}

TEST_F(VersionMgrTest, SecondCheckWhileOneRunsIsRefused)
{
    serveUpdateFile("B,0,A,R");
    m_mgr = std::make_unique<VersionMgr>();
    m_mgr->GetClientVersion();
    std::optional<bool> first;
    std::optional<bool> second;
    // Both calls come before the engine is stepped again, so the first check is still running when
    // the second arrives.
    m_mgr->StartCheckVersion([&](bool ok) { first = ok; });
    m_mgr->StartCheckVersion([&](bool ok) { second = ok; });
    // The refused call must get its callback as well, or its caller would wait for ever. The order
    // of the two is left open.
    ASSERT_TRUE(pump([&] { return first && second; }));
    EXPECT_TRUE(*first);
    EXPECT_FALSE(*second);
}

} // namespace
