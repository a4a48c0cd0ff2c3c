/*
 * Checks the asset package store frame by frame, from queued name to running download to a
 * registered and perhaps loaded package. One queued name starts per frame, up to 32 at once, and a
 * body that does not match the version list is refused. The fixture's HTTP hook answers names in
 * served or missing; other requests hang at a silent port, which gives the tests downloads that
 * stall or stay running. The flag passed to DownLoadAsync means fetch only: the file is stored and
 * registered but not loaded. Tests read the store's containers directly, and DownLoadInit empties
 * them.
 */
#include <gtest/gtest.h>

#include "services/AssetStoreFixture.h"

namespace services_test {
namespace {

using AssetBundleManagerTest = AssetStoreTest;

TEST_F(AssetBundleManagerTest, QueuesANameOnlyWhenItIsNowhereYet) {
  UseList({"iconface0000", "iconface1000", "11121_s", "11122_s"});
  // Comes after UseList, because Cache asks the list for the file name to store under.
  Cache("iconface1000", Package("iconface1000"));  // registered
  store->DownLoadAsync("iconface0000", false);
  store->DownLoadAsync("iconface0000", true);  // queued
  store->DownLoadAsync("iconface1000", false);
  // Starts the download past the queue. The name is not served, so it stays running.
  store->_DownloadAssetBundle("11121_s", false, false);  // running
  store->DownLoadAsync("11121_s", false);
  // An entry with a null package is enough for the name to count as loaded.
  store->downloadedAssetBundleDic["11122_s"] = std::make_shared<DownloadedAssetBundle>(nullptr);
  store->DownLoadAsync("11122_s", false);  // loaded
  ASSERT_EQ(store->GetDownLoadQueCount(), 1);
  // The flag is still false: the second call for the same name neither adds an entry nor changes
  // the one already queued.
  EXPECT_EQ(store->dicDownLoadQue[0], (std::pair<std::string, bool>("iconface0000", false)));
}

TEST_F(AssetBundleManagerTest, RunsAtMost32AndStartsOneInTheFrameASlotFrees) {
  UseList();
  for (int i = 0; i < 40; ++i)
    store->DownLoadAsync("p" + std::to_string(i), true);  // all stay running at the silent port
  // One start per frame: frame 1 has 1 running, frame 32 has 32, and frames 33 and 34 stay at 32.
  // Of 40 names, 8 remain queued.
  for (int frame = 1; frame <= 34; ++frame) {
    frames.Step();
    EXPECT_EQ(static_cast<int>(store->downloading.size()), std::min(frame, 32)) << frame;
  }
  EXPECT_EQ(store->GetDownLoadQueCount(), 8);
  // The aborted download is cleared and its slot refilled in the same frame, so 32 still run and
  // the queue drops from 8 to 7. The aborted name goes straight to the not-found list.
  store->downloading.begin()->second.request->Abort();  // one ends
  frames.Step();
  EXPECT_EQ(store->downloading.size(), 32u);
  EXPECT_EQ(store->GetDownLoadQueCount(), 7);
  EXPECT_EQ(store->lstNotFoundFiles.size(), 1u);
  EXPECT_TRUE(store->isDownLoadError);
}

TEST_F(AssetBundleManagerTest, AnErrorStatusLeavesNoFileAndIsNotRetried) {
  UseList({"iconface0000"});
  missing.insert("iconface0000");
  store->DownLoadAsync("iconface0000", false);
  // Enough frames for a second request to appear if an error status were retried as a stall is.
  frames.Step(5);
  EXPECT_TRUE(store->IsNotFoundFile("iconface0000"));
  EXPECT_TRUE(store->isDownLoadError);
  EXPECT_EQ(Requests("iconface0000"), 1);
  EXPECT_FALSE(OnDisk("iconface0000"));
  EXPECT_TRUE(PartFiles().empty());
  EXPECT_FALSE(Registered("iconface0000"));
  EXPECT_TRUE(store->downloading.empty());
}

TEST_F(AssetBundleManagerTest, ThreeStallsMakeAPackageNotFound) {
  UseList({"iconface0000"});
  store->DownLoadAsync("iconface0000", false);
  frames.Step();
  ASSERT_EQ(store->downloading.size(), 1u);
  // A download that receives nothing is given up after 60 s. 59.5 s is just short of that, and the
  // next 1 s crosses it and sends the second request.
  frames.StepSeconds(59.5f);
  EXPECT_EQ(Requests("iconface0000"), 1);
  EXPECT_TRUE(store->downloadingError.empty());
  frames.StepSeconds(1.0f);
  EXPECT_EQ(Requests("iconface0000"), 2);
  ASSERT_TRUE(store->downloadingError.count("iconface0000"));
  EXPECT_EQ(store->downloadingError.at("iconface0000").error, "TimeOut");
  EXPECT_EQ(store->downloadingError.at("iconface0000").retry, 1);
  EXPECT_FALSE(store->isDownLoadError);
  // The total is now about 181 s: the third request went out near 120 s and stalled near 180 s. No
  // fourth follows, and only now is the error flag set.
  frames.StepSeconds(120.5f);
  EXPECT_EQ(Requests("iconface0000"), 3);
  EXPECT_TRUE(store->IsNotFoundFile("iconface0000"));
  EXPECT_TRUE(store->isDownLoadError);
  EXPECT_TRUE(store->downloading.empty());
  EXPECT_TRUE(PartFiles().empty());
}

TEST_F(AssetBundleManagerTest, ARetryKeepsTheFetchOnlyFlag) {
  UseList({"iconface0000"});
  store->DownLoadAsync("iconface0000", true);
  frames.Step();
  // Served only after the first request has gone to the silent port, so the first attempt stalls
  // and the second succeeds.
  Serve("iconface0000");  // the retry is answered
  frames.StepSeconds(60.5f);
  frames.Step(2);
  EXPECT_TRUE(Registered("iconface0000"));
  // Registered but not loaded: the retry kept the true given to DownLoadAsync.
  EXPECT_FALSE(store->downloadedAssetBundleDic.count("iconface0000"));
  EXPECT_TRUE(store->downloadingError.empty());
}

TEST_F(AssetBundleManagerTest, OnDemandDownloadsAreLoadedAtCountZeroThePlatformPackageAtOne) {
  UseList({"iconface0000", "android", "11121_s"});
  for (const char* name : {"iconface0000", "android", "11121_s"})
    Serve(name);
  store->DownLoadAsync("iconface0000", false);
  store->DownLoadAsync("android", false);
  store->DownLoadAsync("11121_s", true);
  // Three frames start the three downloads one by one; the rest let the answers be handled and
  // loaded.
  frames.Step(6);
  // Count gives -1000 for a package that is not loaded, so 0 here means loaded with no references.
  EXPECT_EQ(Count("iconface0000"), 0);
  EXPECT_EQ(Count("android"), 1);
  EXPECT_FALSE(store->downloadedAssetBundleDic.count("11121_s"));
  for (const char* name : {"iconface0000", "android", "11121_s"}) {
    EXPECT_TRUE(Registered(name)) << name;
    EXPECT_EQ(ReadBytes(AssetBundleUtility::LocalStorageFilePath(
                  AssetBundleUtility::GetBundleNameToHash(name))),
              Package(name))
        << name;
  }
  EXPECT_EQ(AssetBundleUtility::GetBundleNameToHash("iconface0000").size(), 64u);
  EXPECT_TRUE(PartFiles().empty());
  EXPECT_FALSE(store->isDownLoadError);
}

TEST_F(AssetBundleManagerTest, APackageNoListNamesIsStoredUnderItsOwnName) {
  // UseList is not called, so no hash is known for this name and the file is stored under the name
  // itself.
  served["extra_pkg"] = Package("iconface0000");
  store->DownLoadAsync("extra_pkg", true);
  frames.Step(4);
  EXPECT_TRUE(fs::exists(AssetBundleUtility::LocalStorageFilePath("extra_pkg")));
  EXPECT_TRUE(Registered("extra_pkg"));
}

TEST_F(AssetBundleManagerTest, ABodyThatIsNotTheListedPackageIsNeverRegistered) {
  UseList({"iconface0000", "iconface1000"});
  const std::string good = Package("iconface0000");
  std::string flipped = good;
  // Flips one bit in the middle and keeps the length, so a comparison of sizes alone would not
  // notice it.
  flipped[flipped.size() / 2] ^= 0x01;
  const std::vector<std::pair<std::string, std::string>> bodies = {
      {"one byte flipped", flipped},
      {"cut short", good.substr(0, good.size() - 1)},
      {"another package", Package("iconface1000")},
      {"an error page with status 200", "<html>gone</html>"},
  };
  for (const auto& [what, body] : bodies) {
    // Clears the not-found entry and error flag of the previous body; otherwise the checks below
    // could pass on old state.
    store->DownLoadInit();
    served["iconface0000"] = body;
    store->DownLoadAsync("iconface0000", false);
    frames.Step(4);
    EXPECT_TRUE(store->IsNotFoundFile("iconface0000")) << what;
    EXPECT_TRUE(store->isDownLoadError) << what;
    EXPECT_FALSE(Registered("iconface0000")) << what;
    EXPECT_FALSE(OnDisk("iconface0000")) << what;
    EXPECT_TRUE(PartFiles().empty()) << what;
    EXPECT_FALSE(store->downloadedAssetBundleDic.count("iconface0000")) << what;
  }
}

TEST_F(AssetBundleManagerTest, OfflineFailsEveryRunningDownloadInOneFrame) {
  UseList();
  reachability->SetReachable(false);
  // Being offline sets the error flag even when there is no download to fail.
  frames.Step();
  EXPECT_TRUE(store->isDownLoadError);  // with nothing running too
  reachability->SetReachable(true);
  store->DownLoadInit();
  for (int i = 0; i < 3; ++i)
    store->DownLoadAsync("p" + std::to_string(i), false);
  // Two frames start p0 and p1, leaving p2 in the queue when the connection goes.
  frames.Step(2);
  ASSERT_EQ(store->downloading.size(), 2u);
  reachability->SetReachable(false);
  frames.Step();
  EXPECT_TRUE(store->downloading.size() <= 1u);  // the third may start after the poll
  EXPECT_TRUE(store->IsNotFoundFile("p0"));
  EXPECT_TRUE(store->IsNotFoundFile("p1"));
  EXPECT_TRUE(store->isDownLoadError);
  for (const char* gone : {"p0.part", "p1.part"})
    EXPECT_FALSE(fs::exists(AssetBundleUtility::LocalStorageFilePath(gone)));
  frames.Step();  // the queued one fails the same way once started
  EXPECT_TRUE(store->IsNotFoundFile("p2"));
  EXPECT_TRUE(PartFiles().empty());
}

TEST_F(AssetBundleManagerTest, AFinishedDownloadOfALoadedPackageIsRegisteredAndTakenOut) {
  UseList({"iconface0000"});
  Serve("iconface0000");
  store->_DownloadAssetBundle("iconface0000", false, false);
  auto loaded = std::make_shared<DownloadedAssetBundle>(nullptr);
  // Put in while the download is still running, so its end finds the name already loaded.
  store->downloadedAssetBundleDic["iconface0000"] = loaded;
  frames.Step(3);
  EXPECT_TRUE(store->downloading.empty());
  EXPECT_TRUE(Registered("iconface0000"));
  // Compares pointers: the entry already there must be kept, not replaced by a newly loaded one.
  EXPECT_EQ(store->downloadedAssetBundleDic.at("iconface0000"), loaded);
}

TEST_F(AssetBundleManagerTest, ResetEmptiesEverythingAndDeletesPartFiles) {
  UseList({"iconface0000", "iconface1000"});
  Serve("iconface1000");
  Cache("11121_s", "x");
  store->DownLoadAsync("iconface1000", false);
  store->DownLoadAsync("iconface0000", false);  // stays running at the silent port
  store->DownLoadAsync("queued", false);
  store->lstNotFoundFiles.push_back("gone");
  frames.Step(3);
  ASSERT_TRUE(store->downloadedAssetBundleDic.count("iconface1000"));
  // Makes sure there is a partial file to delete, so the empty check after the reset proves
  // something.
  ASSERT_FALSE(PartFiles().empty());
  // Keeps its own hold on the package, to show that the reset drops only the store's.
  auto package = store->downloadedAssetBundleDic.at("iconface1000")->assetBundle;
  store->DownLoadInit();
  EXPECT_FALSE(store->isDownLoadError);
  EXPECT_TRUE(AssetBundleUtility::fileExists.empty());
  EXPECT_EQ(store->GetDownLoadQueCount(), 0);
  EXPECT_TRUE(store->downloading.empty());
  EXPECT_TRUE(store->downloadedAssetBundleDic.empty());
  EXPECT_TRUE(store->lstNotFoundFiles.empty());
  EXPECT_TRUE(PartFiles().empty());
  ASSERT_TRUE(package);  // what a holder took stays usable
  EXPECT_TRUE(package->Find("icon_10000001"));
  EXPECT_TRUE(AssetBundleUtility::dicBundlHash);  // the name map stays
}

TEST_F(AssetBundleManagerTest, TheRejoinIndexRegistersTheListedCachedFiles) {
  store->LoadOchimodoriLocalAssetVerssionLoad();  // nothing stored: nothing changes
  EXPECT_FALSE(AssetBundleUtility::dicBundlHash);
  AssetBundleHashDataList list = UseList({"iconface0000", "iconface1000", "11121_s"});
  // Forgets the map that UseList installed, so the names checked at the end can come only from the
  // stored list.
  AssetBundleUtility::dicBundlHash.reset();
  AssetBundleUtility::SaveLocalVersionList(list);
  // UseList keeps the order of the generator's list, not that of its argument, so entries are
  // reached by index. The first gets its whole file, the second a wrong one, the third none.
  const auto& d = list.assetBundleHashDatas;
  std::ofstream(AssetBundleUtility::LocalStorageFilePath(d[0].assetBundleHash), std::ios::binary)
      << Package(d[0].assetBundleName);
  std::ofstream(AssetBundleUtility::LocalStorageFilePath(d[1].assetBundleHash), std::ios::binary)
      << "cut";
  store->LoadOchimodoriLocalAssetVerssionLoad();
  EXPECT_TRUE(Registered(d[0].assetBundleName));
  EXPECT_FALSE(Registered(d[1].assetBundleName));
  EXPECT_FALSE(Registered(d[2].assetBundleName));
  // Names are mapped to hashes even for a package with no cached file.
  EXPECT_EQ(AssetBundleUtility::GetBundleNameToHash(d[2].assetBundleName), d[2].assetBundleHash);
}

TEST_F(AssetBundleManagerTest, NamesThatAreNoPlainFileNamesAreNotFoundAtOnce) {
  // The second name is plain, but the list maps it to a path that leaves the folder. Both the
  // requested name and its mapped file name must therefore be checked.
  AssetBundleUtility::SetBundlHashDictionary({{"evil", "../../x"}});
  EXPECT_FALSE(store->_DownloadAssetBundle("../x", false, false));
  EXPECT_FALSE(store->_DownloadAssetBundle("evil", false, false));
  EXPECT_TRUE(store->IsNotFoundFile("../x"));
  EXPECT_TRUE(store->IsNotFoundFile("evil"));
  EXPECT_TRUE(store->downloading.empty());
  // The refusal comes before any request goes out, and without a frame being stepped.
  EXPECT_TRUE(requests.empty());
}

}  // namespace
}  // namespace services_test
