/*
 * Converts the database records to bytes and back, one field at a time through ByteWriter and
 * ByteReader. The bytes carry no tags or field counts, so a field is known only by its position:
 * each Encode and its Decode must name the same fields in the same order and with the same widths.
 * Tables are stored by encoding their records one after another into a single writer, as the
 * import does. EncodeRecord and DecodeRecord wrap the same overloads for a single record. The
 * sampling type helpers work on the stored byte and its short name.
 */
#include "morv/db/records.h"

#include "morv/db/byte_io.h"

namespace morv {

// Takes the raw byte as read from a file, so a value outside the enumeration is possible and shows
// as "*", like no sampling.
std::string SamplingTypeName(uint8_t type) {
  switch (type) {
    case kSrsWithout:
      return "SRSN";
    case kSrsWith:
      return "SRSW";
    case kSystematic:
      return "SYS";
    default:
      return "*";
  }
}

// Looks the name up through SamplingTypeName, so the names are spelled in one place. The match is
// exact, including case: "SYS" is found, while "sys" and "*" give kNoSampling.
SamplingType ParseSamplingType(std::string_view name) {
  for (SamplingType type : {kSrsWithout, kSrsWith, kSystematic}) {
    if (name == SamplingTypeName(type)) return type;
  }
  return kNoSampling;
}

// Steps round a ring: SRSN, SRSW, SYS and back to SRSN. The default serves both the wrap from SYS
// and the start from no sampling or an unknown byte, so the result is always a real type.
SamplingType NextSamplingType(uint8_t type) {
  switch (type) {
    case kSrsWithout:
      return kSrsWith;
    case kSrsWith:
      return kSystematic;
    default:
      return kSrsWithout;
  }
}

void Encode(const PopulationRecord& r, ByteWriter& out) {
  out.Text(r.name, kNameCapacity);
  // The number of cases also marks the slot as taken: LowestFreeSlot treats a list record with 0
  // here as free.
  out.Int32(r.cases);
  out.Byte(r.variables);
  out.Byte(r.univariate_experiments);
  out.Byte(r.bivariate_experiments);
}

void Decode(ByteReader& in, PopulationRecord& r) {
  r.name = in.Text(kNameCapacity);
  r.cases = in.Int32();
  r.variables = in.Byte();
  r.univariate_experiments = in.Byte();
  r.bivariate_experiments = in.Byte();
}

// A variable with no values is written too, with the record Finish left untouched, so that a
// record's place in the file still tells which variable it belongs to.
void Encode(const VariableRecord& r, ByteWriter& out) {
  out.Text(r.name, kNameCapacity);
  out.Int32(r.count);
  out.Byte(r.mean_bin);
  out.Double(r.mean);
  out.Double(r.standard_deviation);
  out.Double(r.skewness);
  out.Single(r.maximum);
  out.Single(r.minimum);
}

void Decode(ByteReader& in, VariableRecord& r) {
  r.name = in.Text(kNameCapacity);
  r.count = in.Int32();
  r.mean_bin = in.Byte();
  r.mean = in.Double();
  r.standard_deviation = in.Double();
  r.skewness = in.Double();
  r.maximum = in.Single();
  r.minimum = in.Single();
}

// No count is written; the array's own length decides how many words follow. Changing that length
// would change the file format and shift every later record.
void Encode(const HistogramRecord& r, ByteWriter& out) {
  for (uint16_t h : r.heights) out.Word(h);
}

void Decode(ByteReader& in, HistogramRecord& r) {
  for (uint16_t& h : r.heights) h = in.Word();
}

void Encode(const ExperimentRecord& r, ByteWriter& out) {
  out.Text(r.name, kNameCapacity);
  out.Int16(r.samples);
  // All designs are written, used or not, which keeps the layout of every experiment the same.
  for (const DesignRecord& d : r.designs) {
    out.Byte(d.variable);
    out.Byte(d.sampling_type);
    out.Int32(d.sample_size);
  }
}

void Decode(ByteReader& in, ExperimentRecord& r) {
  r.name = in.Text(kNameCapacity);
  r.samples = in.Int16();
  for (DesignRecord& d : r.designs) {
    d.variable = in.Byte();
    d.sampling_type = in.Byte();
    d.sample_size = in.Int32();
  }
}

namespace {

// All counts come first, then all bounds, not in pairs; DecodeHistogram relies on this.
void EncodeHistogram(const ConditionHistogram& h, ByteWriter& out) {
  for (uint16_t c : h.counts) out.Word(c);
  for (float b : h.bounds) out.Single(b);
}

void DecodeHistogram(ByteReader& in, ConditionHistogram& h) {
  for (uint16_t& c : h.counts) c = in.Word();
  for (float& b : h.bounds) b = in.Single();
}

}  // namespace

void Encode(const ConditionRecord& r, ByteWriter& out) {
  out.Byte(r.active);
  out.Byte(r.variable);
  out.Int32(r.sample_size);
  out.Byte(r.sampling_type);
  out.Byte(r.missing_case);
  for (uint8_t b : r.workbench_values) out.Byte(b);
  out.Single(r.exp_th);
  out.Double(r.exp_ob);
  out.Double(r.sum_means);
  out.Double(r.mean_squared_means);
  out.Double(r.sum_squared_means);
  out.Single(r.sigma);
  out.Single(r.bias_th);
  out.Single(r.bias_ob);
  out.Single(r.se_th);
  out.Single(r.se_ob);
  out.Single(r.rme_th);
  out.Single(r.rme_ob);
  out.Int32(r.systematic_samples);
  for (uint8_t b : r.workbench_systematic) out.Byte(b);
  // Written like any other field: leaving it out would move the means and everything after them.
  out.Single(r.scratch);
  for (float m : r.means) out.Single(m);
  EncodeHistogram(r.histograms[0], out);
  EncodeHistogram(r.histograms[1], out);
  // The histograms are written one by one because error_width sits between the third and the
  // fourth; a loop over all four would break the stored order.
  EncodeHistogram(r.histograms[2], out);
  out.Single(r.error_width);
  EncodeHistogram(r.histograms[3], out);
  out.Single(r.relative_error_width);
}

// Mirrors the Encode above line by line, including the mix of singles and doubles: reading exp_ob
// as a single, for example, would misplace every field that follows.
void Decode(ByteReader& in, ConditionRecord& r) {
  r.active = in.Byte();
  r.variable = in.Byte();
  r.sample_size = in.Int32();
  r.sampling_type = in.Byte();
  r.missing_case = in.Byte();
  for (uint8_t& b : r.workbench_values) b = in.Byte();
  r.exp_th = in.Single();
  r.exp_ob = in.Double();
  r.sum_means = in.Double();
  r.mean_squared_means = in.Double();
  r.sum_squared_means = in.Double();
  r.sigma = in.Single();
  r.bias_th = in.Single();
  r.bias_ob = in.Single();
  r.se_th = in.Single();
  r.se_ob = in.Single();
  r.rme_th = in.Single();
  r.rme_ob = in.Single();
  r.systematic_samples = in.Int32();
  for (uint8_t& b : r.workbench_systematic) b = in.Byte();
  r.scratch = in.Single();
  for (float& m : r.means) m = in.Single();
  DecodeHistogram(in, r.histograms[0]);
  DecodeHistogram(in, r.histograms[1]);
  DecodeHistogram(in, r.histograms[2]);
  r.error_width = in.Single();
  DecodeHistogram(in, r.histograms[3]);
  r.relative_error_width = in.Single();
}

// The type of the record selects the Encode overload, so a new kind of record needs its own Encode
// before it can be used here.
template <typename Record>
std::vector<uint8_t> EncodeRecord(const Record& record) {
  ByteWriter out;
  Encode(record, out);
  return out.Take();
}

// Record appears only in the return type and cannot be deduced, so callers name it, as in
// DecodeRecord<PopulationRecord>(bytes).
template <typename Record>
Record DecodeRecord(std::span<const uint8_t> bytes) {
  ByteReader in(bytes);
  Record record;
  Decode(in, record);
  return record;
}

// The template bodies are visible only in this source file, so other files can link just to the
// types instantiated here. A new record type needs a line in both groups.
template std::vector<uint8_t> EncodeRecord(const PopulationRecord&);
template std::vector<uint8_t> EncodeRecord(const VariableRecord&);
template std::vector<uint8_t> EncodeRecord(const HistogramRecord&);
template std::vector<uint8_t> EncodeRecord(const ExperimentRecord&);
template std::vector<uint8_t> EncodeRecord(const ConditionRecord&);
template PopulationRecord DecodeRecord(std::span<const uint8_t>);
template VariableRecord DecodeRecord(std::span<const uint8_t>);
template HistogramRecord DecodeRecord(std::span<const uint8_t>);
template ExperimentRecord DecodeRecord(std::span<const uint8_t>);
template ConditionRecord DecodeRecord(std::span<const uint8_t>);

}  // namespace morv
