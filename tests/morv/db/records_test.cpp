/*
 * Pins the byte layout of the database records. Most tests fill a record with distinct values,
 * encode it, look for the values at fixed offsets and decode the bytes again to compare the whole
 * record. The offset checks matter because a round trip alone would still pass if two fields
 * changed places in both directions. The last tests feed in bytes and names that do not fit the
 * layout.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "morv/base/numbers.h"
#include "morv/db/byte_io.h"
#include "morv/db/records.h"

namespace morv {
namespace {

// Puts the value together from its lowest byte up, so the check does not depend on the decoder
// under test or on the byte order of the machine.
float SingleAt(const std::vector<uint8_t>& bytes, size_t offset) {
  uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= uint32_t{bytes[offset + i]} << (8 * i);
  return std::bit_cast<float>(bits);
}

double DoubleAt(const std::vector<uint8_t>& bytes, size_t offset) {
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= uint64_t{bytes[offset + i]} << (8 * i);
  return std::bit_cast<double>(bits);
}

uint16_t WordAt(const std::vector<uint8_t>& bytes, size_t offset) {
  // The bytes are promoted to int before the shift, so the high byte is not lost; the cast narrows
  // the result back to 16 bits.
  return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

TEST(Records, EncodeToTheirFileSizes) {
  EXPECT_EQ(EncodeRecord(PopulationRecord{}).size(), kPopulationRecordSize);
  EXPECT_EQ(EncodeRecord(VariableRecord{}).size(), kVariableRecordSize);
  EXPECT_EQ(EncodeRecord(HistogramRecord{}).size(), kHistogramRecordSize);
  EXPECT_EQ(EncodeRecord(ExperimentRecord{}).size(), kExperimentRecordSize);
  EXPECT_EQ(EncodeRecord(ConditionRecord{}).size(), kConditionRecordSize);
}

TEST(Records, PopulationFieldsSitAtTheirOffsets) {
  PopulationRecord p{"Population 12", 49000, 3, 2, 0};
  std::vector<uint8_t> bytes = EncodeRecord(p);
  EXPECT_EQ(bytes[0], 13);  // length byte of text[22]
  EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 14), "Population 12");
  // The name field takes 1 + 22 = 23 bytes, so the count starts at 23. It is read from three bytes
  // here because a case count may exceed 65,535.
  EXPECT_EQ(bytes[23] | bytes[24] << 8 | bytes[25] << 16, 49000);
  EXPECT_EQ(bytes[27], 3);
  EXPECT_EQ(bytes[28], 2);
  EXPECT_EQ(DecodeRecord<PopulationRecord>(bytes), p);
}

TEST(Records, VariableAndExperimentFieldsSitAtTheirOffsets) {
  VariableRecord v{"Variable 1", 4, 7, 25.0, 11.18, 0.5, 40.0f, 10.0f};
  std::vector<uint8_t> bytes = EncodeRecord(v);
  EXPECT_EQ(bytes[27], 7);
  double mean;
  std::memcpy(&mean, bytes.data() + 28, 8);
  EXPECT_EQ(mean, 25.0);
  EXPECT_EQ(SingleAt(bytes, 52), 40.0f);
  EXPECT_EQ(SingleAt(bytes, 56), 10.0f);
  EXPECT_EQ(DecodeRecord<VariableRecord>(bytes), v);

  ExperimentRecord e;
  e.name = "Experiment 17";
  e.samples = 2000;
  e.designs[3] = {5, kSystematic, 1000};
  bytes = EncodeRecord(e);
  EXPECT_EQ(WordAt(bytes, 23), 2000);
  // Designs start at byte 25 and take 6 bytes each, so designs[3] begins at 25 + 3 x 6 = 43. Its
  // type is in the next byte and a word follows at 45, which ends the 49-byte record.
  EXPECT_EQ(bytes[25 + 18], 5);
  EXPECT_EQ(bytes[26 + 18], kSystematic);
  EXPECT_EQ(WordAt(bytes, 27 + 18), 1000);
  EXPECT_EQ(DecodeRecord<ExperimentRecord>(bytes), e);
}

TEST(Records, ConditionFieldsSitAtTheirOffsets) {
  ConditionRecord c;
  c.active = 1;
  c.exp_th = 1.5f;
  // Larger than 16 bits can hold: 70000 is 0x11170, so the check at bytes 2 to 4 fails if the
  // third byte is dropped.
  c.sample_size = 70000;
  c.sampling_type = kSrsWith;
  c.exp_ob = 1.25;
  c.sum_means = 2.25;
  c.mean_squared_means = 3.25;
  c.sum_squared_means = 4.25;
  c.sigma = 5.5f;
  c.bias_th = 6.5f;
  c.se_th = 2.5f;
  c.rme_ob = 7.5f;
  c.systematic_samples = 490;
  c.scratch = 8.5f;
  c.means[0] = 11.0f;                         // mean 1 at 108
  c.means[112] = 13.0f;                       // mean 113 at 556
  c.histograms[0].counts[0] = 101;            // 560
  c.histograms[0].bounds[14] = MissingValue;  // 606 + 60
  c.histograms[1].counts[24] = 102;           // 758
  c.histograms[2].bounds[0] = -3.0f;          // 910
  c.error_width = 0.25f;                      // 1010
  c.histograms[3].counts[0] = 104;            // 1014
  c.histograms[3].bounds[24] = 9.0f;          // 1160
  c.relative_error_width = 0.5f;              // 1164
  std::vector<uint8_t> bytes = EncodeRecord(c);
  EXPECT_EQ(SingleAt(bytes, 20), 1.5f);
  EXPECT_EQ(bytes[2] | bytes[3] << 8 | bytes[4] << 16, 70000);
  EXPECT_EQ(bytes[6], kSrsWith);
  EXPECT_EQ(DoubleAt(bytes, 24), 1.25);
  EXPECT_EQ(DoubleAt(bytes, 32), 2.25);
  EXPECT_EQ(DoubleAt(bytes, 40), 3.25);
  EXPECT_EQ(DoubleAt(bytes, 48), 4.25);
  EXPECT_EQ(SingleAt(bytes, 56), 5.5f);
  EXPECT_EQ(SingleAt(bytes, 60), 6.5f);
  EXPECT_EQ(SingleAt(bytes, 68), 2.5f);
  EXPECT_EQ(SingleAt(bytes, 80), 7.5f);
  EXPECT_EQ(SingleAt(bytes, 104), 8.5f);
  EXPECT_EQ(bytes[84] | bytes[85] << 8, 490);
  EXPECT_EQ(SingleAt(bytes, 108), 11.0f);
  // 108 + 112 x 4 = 556 is the last of the 113 means; the histograms follow directly at 560.
  EXPECT_EQ(SingleAt(bytes, 556), 13.0f);
  EXPECT_EQ(WordAt(bytes, 560), 101);
  // A histogram has 25 counts of 2 bytes and then 25 bounds of 4, 150 bytes in all. Bound 15 of
  // the first is at 560 + 50 + 14 x 4 = 666.
  EXPECT_EQ(SingleAt(bytes, 666), MissingValue);
  EXPECT_EQ(WordAt(bytes, 758), 102);
  EXPECT_EQ(SingleAt(bytes, 910), -3.0f);
  // The fourth histogram does not follow the third directly: the third ends at 860 + 150 = 1010,
  // error_width takes the next 4 bytes, and the fourth starts at 1014.
  EXPECT_EQ(SingleAt(bytes, 1010), 0.25f);
  EXPECT_EQ(WordAt(bytes, 1014), 104);
  EXPECT_EQ(SingleAt(bytes, 1160), 9.0f);
  EXPECT_EQ(SingleAt(bytes, 1164), 0.5f);
  EXPECT_EQ(DecodeRecord<ConditionRecord>(bytes), c);
}

TEST(Records, MissingValueIsStoredAsBytes00_00_00_7F) {
  ByteWriter out;
  out.Single(MissingValue);
  // The lowest byte comes first, so the bits are 0x7F000000, which is 2^127 as a single.
  EXPECT_EQ(out.bytes(), (std::vector<uint8_t>{0x00, 0x00, 0x00, 0x7F}));
}

TEST(Records, ShortOrDamagedBytesDecodeWithoutReadingPastTheEnd) {
  PopulationRecord p{"Population 3", 70000, 4, 1, 0};
  std::vector<uint8_t> bytes = EncodeRecord(p);
  // The count occupies bytes 23 to 25, and byte 25 is now gone. It reads as zero, leaving 70000 -
  // 65536 = 4464, and the fields after it become 0.
  bytes.resize(25);  // the case count is cut after its second byte
  PopulationRecord cut = DecodeRecord<PopulationRecord>(bytes);
  EXPECT_EQ(cut.name, "Population 3");
  EXPECT_EQ(cut.cases, 70000 & 0xFFFF);
  EXPECT_EQ(cut.variables, 0);

  std::vector<uint8_t> bad(kPopulationRecordSize, 'x');
  // The length is held to the 22 characters of the field; taken at its word it would run through
  // the other fields and past the end of the record.
  bad[0] = 200;  // a length beyond the field
  EXPECT_EQ(DecodeRecord<PopulationRecord>(bad).name, std::string(22, 'x'));
  // No bytes at all decode like zeros, to an empty record.
  EXPECT_EQ(DecodeRecord<ConditionRecord>({}), ConditionRecord{});
}

// A longer name has to be cut, because its 23rd character would land at byte 23, where the case
// count starts.
TEST(Records, NamesKeepAtMost22Characters) {
  PopulationRecord p{std::string(30, 'a'), 1, 1, 0, 0};
  EXPECT_EQ(DecodeRecord<PopulationRecord>(EncodeRecord(p)).name, std::string(22, 'a'));
}

}  // namespace
}  // namespace morv
