// The ranking over the corpus of real files (tests/corpus): for every file,
// whether the best candidate is an accepted length, or one of the first
// three is, or none is, and whether the best one's start offset is right.
// The table records what the method achieves today, misses included, so
// that any change to the ranking shows here, file by file, for better or
// worse; bench/length_bench prints the same figures and, with --table, these
// rows. It lists every file, those kept apart from development
// (bench/held_out.txt) too: their figures were taken before their rows were
// written down.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "analysis/rank.h"
#include "companion/data_input.h"
#include "tests/corpus/corpus_manifest.h"

namespace recpeek {
namespace {

enum class found {
  first,      // the best candidate is an accepted length
  top_three,  // an accepted length is second or third
  missed,     // none of the first three is
  none,       // no candidate at all: right for files without structure
};

struct corpus_case {
  const char* file;
  found length;
  bool offset;  // the best candidate's offset is right (when it is accepted)
};

const std::filesystem::path corpus = RECPEEK_SOURCE_DIR "/tests/corpus";

// clang-format off
const corpus_case cases[] = {
    {"wav_mono8_8k.wav", found::missed, false},
    {"wav_mono16_11k.wav", found::first, true},
    {"wav_stereo16_8k.wav", found::first, true},
    {"wav_stereo24_16k.wav", found::first, false},
    {"wav_6ch16_8k.wav", found::first, false},
    {"wav_6ch24_8k.wav", found::first, true},
    {"wav_mono24_8k.wav", found::first, true},
    {"wav_stereo8_22k.wav", found::first, true},
    {"wav_stereo16_ffmpeg.wav", found::first, false},
    {"aiff_stereo16.aiff", found::first, false},
    {"au_mono16.au", found::first, true},
    {"raw_stereo16.raw", found::first, true},
    {"bmp24_rose_101.bmp", found::first, true},
    {"bmp24_wizard_37.bmp", found::first, false},
    {"bmp24_plasma_150.bmp", found::first, true},
    {"bmp32_logo_90.bmp", found::first, false},
    {"bmp4_granite_133.bmp", found::first, true},
    {"bmp8_grey_plasma_141.bmp", found::missed, false},
    {"bmp8_netscape_palette.bmp", found::missed, false},
    {"pgm_gradient_256.pgm", found::missed, false},
    {"ppm_rose_70.ppm", found::first, true},
    {"pgm16_logo_120.pgm", found::first, true},
    {"pam_rgba_wizard_64.pam", found::first, true},
    {"ppm16_plasma_211.ppm", found::first, true},
    {"sun_rose_75.ras", found::first, true},
    {"sgi_plasma_120.sgi", found::first, true},
    {"fits_logo_160.fits", found::first, true},
    {"pgm_ramp_netpbm.pgm", found::top_three, false},
    {"ppm_madras_netpbm.ppm", found::first, true},
    {"tga_logo_100.tga", found::first, true},
    {"raw_rgb_wizard_120.raw", found::first, false},
    {"raw_rgba_pattern_75.raw", found::top_three, false},
    {"raw_grey_granite_203.raw", found::first, true},
    {"dbf_places_300.dbf", found::first, true},
    {"shx_places_300.shx", found::first, true},
    {"shp_points_300.shp", found::first, true},
    {"dbf_narrow_2col.dbf", found::first, true},
    {"mapinfo_2col.dat", found::first, true},
    {"dbf_ledger_wide.dbf", found::first, true},
    {"tar_small_members.tar", found::first, false},
    {"tar_mixed_sizes.tar", found::first, false},
    {"cpio_newc_equal.cpio", found::first, false},
    {"ar_equal_members.a", found::first, true},
    {"fat16_rootdir.bin", found::first, false},
    {"fat16_head_fat.bin", found::first, true},
    {"fat32_fat.bin", found::first, true},
    {"ext2_inodes_128.bin", found::first, true},
    {"ext2_inodes_256.bin", found::first, true},
    {"elf64_symtab.bin", found::first, true},
    {"elf64_rela_text.bin", found::top_three, false},
    {"elf32_symtab.bin", found::first, true},
    {"elf32_rel_text.bin", found::top_three, false},
    {"elf64_dynsym.bin", found::first, false},
    {"elf64_shdrs.bin", found::top_three, false},
    {"elf64_phdrs_head.bin", found::top_three, false},
    {"xxd_bmp.txt", found::first, true},
    {"xxd_c12_symtab.txt", found::top_three, false},
    {"hexdump_C_wav.txt", found::first, true},
    {"od_u1_dbf.txt", found::first, true},
    {"table_awk_printf.txt", found::first, true},
    {"column_t.txt", found::first, true},
    {"sha256sums.txt", found::first, true},
    {"seq_w.txt", found::first, true},
    {"psf1_lat15_fixed16.psf", found::first, false},
    {"psf1_greek_vga14.psf", found::missed, false},
    {"psf2_terminus20x10.psf", found::first, false},
    {"udp_equal.pcap", found::first, true},
    {"lan_dem_90.lan", found::first, true},
    {"bt_dem_cols.bt", found::first, true},
    {"gs7bg_dem_50.grd", found::first, true},
    {"cards_ascii_80.dat", found::first, true},
    {"cards_ebcdic_80.dat", found::first, true},
    {"print_133.dat", found::first, true},
    {"wtmp_120.dat", found::first, true},
    {"wtmp_200.dat", found::first, true},
    {"random_40000.bin", found::none, false},
    {"random_aesctr_70000.bin", found::none, false},
    {"gpl.gz", found::none, false},
    {"gpl.xz", found::none, false},
    {"gpl.bz2", found::none, false},
    {"one_byte_A.bin", found::none, false},
    {"zeros_3000.bin", found::none, false},
    {"empty.bin", found::none, false},
    {"tiny_1.bin", found::none, false},
    {"tiny_5.bin", found::none, false},
    {"wtmp_one_record.dat", found::none, false},
};
// clang-format on

class CorpusTable : public ::testing::TestWithParam<corpus_case> {};

TEST_P(CorpusTable, RanksTheFileAsRecorded) {
  const corpus_case& c = GetParam();
  const auto entries = read_corpus_manifest(corpus / "manifest.tsv");
  const auto entry = std::find_if(entries.begin(), entries.end(),
                                  [&](const corpus_entry& e) { return e.file == c.file; });
  ASSERT_NE(entry, entries.end()) << c.file << " is not in the manifest";
  // Read as the programs read a named file: a file longer than the block
  // read tells its size.
  const first_block block = read_file_start(corpus_file(corpus, *entry).string());
  ASSERT_EQ(block.error, "");
  ranking_options options;
  options.file_size = block.whole_size;
  auto top = rank_record_lengths(block.data(), 5, options).candidates;
  if (top.size() > 3) top.resize(3);
  const auto accepted = [&](int length) {
    return std::find(entry->lengths.begin(), entry->lengths.end(), length) != entry->lengths.end();
  };
  found outcome = found::missed;
  if (top.empty()) {
    outcome = found::none;
  } else if (accepted(top[0].length)) {
    outcome = found::first;
  } else if (std::any_of(top.begin(), top.end(),
                         [&](const auto& t) { return accepted(t.length); })) {
    outcome = found::top_three;
  }
  EXPECT_EQ(static_cast<int>(outcome), static_cast<int>(c.length))
      << "0 first, 1 top three, 2 missed, 3 none";
  if (outcome == found::first) {
    EXPECT_EQ(top[0].offset == entry->offset, c.offset) << "offset " << top[0].offset;
  }
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusTable, ::testing::ValuesIn(cases), [](const auto& info) {
  std::string name = info.param.file;
  std::replace_if(
      name.begin(), name.end(),
      [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
  return name;
});

}  // namespace
}  // namespace recpeek
