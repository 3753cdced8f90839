#include "store/store_commit.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <random>
#include <string>

#include "common/recording_ui.h"
#include "common/store_builder.h"
#include "platform/data_folder.h"
#include "session/load_pipeline.h"
#include "store/store_writer.h"

namespace candora {
namespace {

using testing::readFileBytes;
using testing::RecordingMessages;
using testing::TempFolder;
using testing::writeFileBytes;

// --- finishing a record ------------------------------------------------------

TEST(SettleFolder, RecordsWholeCutOrForeign) {
  struct Case {
    const char* name;
    std::string record;
    bool firstAlreadyMoved;  // an earlier attempt renamed the first file
    int result;
    bool switched;  // a and b hold the new bytes afterwards
  };
  const std::string whole = "candora commit\r\na.bin\r\nb.csv\r\nend\r\n";
  const Case cases[] = {
      {"whole", whole, false, kSettleFinished, true},
      {"half done", whole, true, kSettleFinished, true},
      {"cut before its end", "candora commit\r\na.bin\r\nb.csv\r\n", false, kSettleNothing, false},
      {"cut inside a line", "candora commit\r\na.bin\r\nb.csv\r\nen", false, kSettleNothing, false},
      {"foreign head", "commit\r\na.bin\r\nb.csv\r\nend\r\n", false, kSettleNothing, false},
      {"outside the folder", "candora commit\r\n../a.bin\r\nend\r\n", false, kSettleNothing, false},
  };
  for (const Case& c : cases) {
    TempFolder dir;
    writeFileBytes(dir.file("a.bin"), c.firstAlreadyMoved ? "new a" : "old a");
    writeFileBytes(dir.file("b.csv"), "old b");
    if (!c.firstAlreadyMoved) writeFileBytes(dir.file("a.bin.tmp"), "new a");
    writeFileBytes(dir.file("b.csv.tmp"), "new b");
    writeFileBytes(dir.file(kCommitFile), c.record);
    EXPECT_EQ(settleFolder(dir.path()), c.result) << c.name;
    EXPECT_FALSE(fileExists(dir.file(kCommitFile))) << c.name;
    EXPECT_EQ(readFileBytes(dir.file("a.bin")), c.switched ? "new a" : (c.firstAlreadyMoved ? "new a" : "old a"))
        << c.name;
    EXPECT_EQ(readFileBytes(dir.file("b.csv")), c.switched ? "new b" : "old b") << c.name;
    if (c.switched) {
      EXPECT_FALSE(fileExists(dir.file("b.csv.tmp"))) << c.name;
    }
    EXPECT_EQ(settleFolder(dir.path()), kSettleNothing) << c.name;
  }
  TempFolder empty;
  EXPECT_EQ(settleFolder(empty.path()), kSettleNothing);
}

TEST(SettleFolder, ARenameThatCannotBeDoneIsReportedAndRetried) {
  TempFolder dir;
  writeFileBytes(dir.file(kCommitFile), "candora commit\r\na.bin\r\nend\r\n");
  writeFileBytes(dir.file("a.bin.tmp"), "new a");
  makeFolders(dir.file("a.bin"));  // a folder in the way: the rename fails
  RecordingMessages messages;
  EXPECT_FALSE(settleFolder(dir.path(), messages));
  EXPECT_TRUE(messages.sawText(u"中断された株価保存を完了できませんでした"));
  EXPECT_TRUE(fileExists(dir.file(kCommitFile)));
  PriceStore store{};
  EXPECT_EQ(loadStoredFolder(&store, dir.path(), StoreFormat::kBinary, nullptr, messages), kLoadNoStore);
  clearStore(&store);
  rmdir(dir.file("a.bin").c_str());
  EXPECT_TRUE(settleFolder(dir.path(), messages));
  EXPECT_EQ(readFileBytes(dir.file("a.bin")), "new a");
}

// --- saves killed part-way -----------------------------------------------------

// The bytes of the four store files of a format.
using Image = std::map<std::string, std::string>;

Image storeImage(const std::string& folder, StoreFormat f) {
  const StoreFileNames n = storeFileNames(f);
  Image image;
  for (const char* name : {n.value, n.index, n.quick, "len.csv"}) image[name] = readFileBytes(joinPath(folder, name));
  return image;
}

int g_killAtStep = -1;
int g_step = 0;
bool killAtStep(const char*) {
  if (g_step++ == g_killAtStep) raise(SIGKILL);
  return true;
}

// Saves store into folder from first in a child process, which dies at hook
// step killAt (counting from 0; -1 never) or is killed after delay.
void saveInChild(const PriceStore* store, const std::string& folder, StoreFormat f, StoreTime first,
                 int killAt, std::chrono::microseconds delay = std::chrono::microseconds(-1)) {
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    g_killAtStep = killAt;
    g_step = 0;
    setWriteFaultHook(killAt >= 0 ? killAtStep : nullptr);
    RecordingMessages m;
    _exit(writeStoreFiles(store, folder, f, first, m) == 0 ? 0 : 1);
  }
  if (delay.count() >= 0) {
    usleep(static_cast<useconds_t>(delay.count()));
    kill(pid, SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
}

class KilledSave : public ::testing::Test {
 protected:
  // Two years of many stocks, so that a save takes long enough to be caught
  // at random moments.
  void build(int stocks) {
    ASSERT_TRUE(testing::makeEmptyStore(&store, {2007, 1, 1}, {2008, 12, 31}, stocks));
    for (int i = 0; i < stocks; ++i)
      testing::addWeekdayStock(&store, {1300 + i, u"銘柄", u"東証1部"}, i, i % 5 + 2);
    oldFirst = store.firstDate;
    newFirst = makeStoreTime(2008, 2, 1);
  }
  void TearDown() override { clearStore(&store); }
  // A folder holding the old store, and the images of the old and new one.
  void prepare(const TempFolder& dir, StoreFormat f, Image* oldImage, Image* newImage) {
    RecordingMessages m;
    TempFolder ref;
    ASSERT_EQ(writeStoreFiles(&store, ref.path(), f, newFirst, m), 0);
    *newImage = storeImage(ref.path(), f);
    ASSERT_EQ(writeStoreFiles(&store, dir.path(), f, oldFirst, m), 0);
    *oldImage = storeImage(dir.path(), f);
    ASSERT_NE(*oldImage, *newImage);
  }
  // What a reader sees after the kill: the folder settled and read.
  Image readBack(const std::string& folder, StoreFormat f) {
    RecordingMessages m;
    PriceStore back{};
    EXPECT_EQ(loadStoredFolder(&back, folder, f, nullptr, m), store.stockCount);
    clearStore(&back);
    EXPECT_TRUE(m.shown.empty());
    EXPECT_FALSE(fileExists(joinPath(folder, kCommitFile)));
    return storeImage(folder, f);
  }
  PriceStore store{};
  StoreTime oldFirst = 0, newFirst = 0;
};

TEST_F(KilledSave, AtEveryStepTheFolderIsTheOldStoreOrTheNew) {
  build(6);
  // value, index, quick, len, commit, then one rename per file.
  const int kSteps = 5 + 4;
  for (StoreFormat f : {StoreFormat::kBinary, StoreFormat::kText}) {
    for (int step = 0; step <= kSteps; ++step) {
      TempFolder dir;
      Image oldImage, newImage;
      prepare(dir, f, &oldImage, &newImage);
      saveInChild(&store, dir.path(), f, newFirst, step);
      // Once the record is in place (after step 4) the new store is decided.
      EXPECT_EQ(readBack(dir.path(), f), step <= 4 ? oldImage : newImage) << "step " << step;
    }
  }
}

TEST_F(KilledSave, AtRandomMomentsTheFolderIsTheOldStoreOrTheNew) {
  build(300);
  const StoreFormat f = StoreFormat::kBinary;
  // How long a whole save takes here, to spread the kills over it.
  TempFolder timing;
  RecordingMessages m;
  const auto t0 = std::chrono::steady_clock::now();
  ASSERT_EQ(writeStoreFiles(&store, timing.path(), f, newFirst, m), 0);
  const auto span = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);
  std::mt19937 random(17);
  std::uniform_int_distribution<long> pick(0, span.count() * 3 / 2 + 200);
  int sawOld = 0, sawNew = 0;
  for (int round = 0; round < 24; ++round) {
    TempFolder dir;
    Image oldImage, newImage;
    prepare(dir, f, &oldImage, &newImage);
    saveInChild(&store, dir.path(), f, newFirst, -1, std::chrono::microseconds(pick(random)));
    const Image now = readBack(dir.path(), f);
    ASSERT_TRUE(now == oldImage || now == newImage) << "round " << round;
    (now == oldImage ? sawOld : sawNew)++;
  }
  RecordProperty("old", sawOld);
  RecordProperty("new", sawNew);
}

}  // namespace
}  // namespace candora
