#include "store/missed_file.h"

#include <gtest/gtest.h>

#include "common/recording_ui.h"
#include "platform/data_folder.h"

namespace candora {
namespace {

using testing::readFileBytes;
using testing::TempFolder;
using testing::writeFileBytes;

StoreTime day(int y, int m, int d) { return makeStoreTime(y, m, d); }

TEST(MissedFile, RoundTripAndRemovalWhenEmpty) {
  TempFolder dir;
  std::vector<MissedRange> list;
  addMissed(&list, 1301, day(2024, 6, 3), day(2024, 6, 28));
  addMissed(&list, 998407, day(2024, 6, 24), day(2024, 6, 24));
  addMissed(&list, 1301, day(2024, 5, 1), day(2024, 6, 7));  // widens the first entry
  ASSERT_EQ(list.size(), 2u);
  ASSERT_TRUE(writeMissedFile(dir.path(), list));
  EXPECT_EQ(readFileBytes(dir.file(kMissedFile)), "1301,2024,5,1,2024,6,28\r\n998407,2024,6,24,2024,6,24\r\n");
  const std::vector<MissedRange> back = readMissedFile(dir.path());
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].code, 1301);
  EXPECT_EQ(back[0].first, day(2024, 5, 1));
  EXPECT_EQ(back[1].last, day(2024, 6, 24));
  ASSERT_TRUE(writeMissedFile(dir.path(), {}));
  EXPECT_FALSE(fileExists(dir.file(kMissedFile)));
  EXPECT_TRUE(writeMissedFile(dir.path(), {}));
  EXPECT_TRUE(readMissedFile(dir.path()).empty());
}

// Lines that are not a code and two dates in order are skipped; the others
// still count.
TEST(MissedFile, DamagedLinesAreSkipped) {
  TempFolder dir;
  writeFileBytes(dir.file(kMissedFile),
                 std::string("1301,2024,6,3,2024,6,28\r\n"
                             "1302,2024,6,28,2024,6,3\r\n"        // backwards
                             "1303,2024,2,30,2024,6,3\r\n"        // no such day
                             "1304,2024,6,3,2024,6,28,9\r\n"      // an eighth field
                             "0,2024,6,3,2024,6,28\r\n"           // no code
                             "4294968597,2024,6,3,2024,6,28\r\n"  // beyond 32 bits
                             "1305,2024,6,3\r\n"
                             "1306,2024\0,6,3,2024,6,28\r\n", 196) +
                     std::string(105, '0') + "1308,2024,6,3,2024,6,28" + "9\r\n"  // its first 128 bytes would do
                     "1307,2024,6,3,2024,6,4");  // no line end: still whole
  const std::vector<MissedRange> got = readMissedFile(dir.path());
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].code, 1301);
  EXPECT_EQ(got[1].code, 1307);
}

}  // namespace
}  // namespace candora
