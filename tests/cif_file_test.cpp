// The CIF reader: what it takes from the many ways a CIF may be written, and
// what it refuses, with which words.
#include "files/cif_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace orv {
namespace {

const std::string kCell =
    "_cell_length_a 5.64\n_cell_length_b 5.64\n_cell_length_c 5.64\n"
    "_cell_angle_alpha 90\n_cell_angle_beta 90\n_cell_angle_gamma 90\n";
const std::string kSites =
    "loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n"
    "Na1 0 0 0\nCl1 0.5 0.5 0.5\n";
const std::string kRockSalt = "data_nacl\n" + kCell + kSites;

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

struct SyntaxCase {
  const char* what;
  std::string text;
  std::function<void(const CrystalData&)> check;
};

TEST(CifFileTest, ReadsTheWaysACifIsWritten) {
  const std::vector<SyntaxCase> cases = {
      {"rock salt as plainly written", kRockSalt,
       [](const CrystalData& d) {
         EXPECT_EQ(d.block, "nacl");
         EXPECT_EQ(d.cell.a, 5.64);
         EXPECT_EQ(d.cell.gamma, 90);
         ASSERT_EQ(d.sites.size(), 2u);
         EXPECT_EQ(d.sites[1].label, "Cl1");
         EXPECT_EQ(d.sites[1].element, "Cl");
         EXPECT_EQ(d.sites[1].type_symbol, "");
         EXPECT_EQ(d.sites[1].y, 0.5);
         EXPECT_EQ(d.sites[1].occupancy, 1);
         EXPECT_EQ(d.sites[1].b_iso, 0);
         EXPECT_TRUE(d.symops.empty());
         EXPECT_EQ(d.it_number, 0);
         EXPECT_EQ(d.hm_symbol + d.hall_symbol + d.formula + d.name, "");
       }},
      {"quoted values with blanks, operators as written",
       kRockSalt + "_symmetry_space_group_name_H-M 'F m -3 m'\n_chemical_name_mineral \"rock salt\"\n"
                   "loop_\n_space_group_symop_id\n_space_group_symop_operation_xyz\n"
                   "1 'x, y, z'\n2 \"-x+1/2,  y,z\"\n3 -y,x,z\n",
       [](const CrystalData& d) {
         EXPECT_EQ(d.hm_symbol, "F m -3 m");
         EXPECT_EQ(d.name, "rock salt");
         EXPECT_EQ(d.symops, (std::vector<std::string>{"x, y, z", "-x+1/2, y,z", "-y,x,z"}));
       }},
      {"text fields: blank runs and line ends become one blank",
       kRockSalt + "_chemical_formula_sum\n;\nNa Cl\n;\n_chemical_name_common\n;  sodium\n   chloride  \n;\n",
       [](const CrystalData& d) {
         EXPECT_EQ(d.formula, "Na Cl");
         EXPECT_EQ(d.name, "sodium chloride");
       }},
      {"loop columns in any order, the sites before the cell",
       "data_x\nloop_\n_atom_site_fract_z\n_atom_site_occupancy\n_atom_site_label\n_atom_site_fract_x\n"
       "_atom_site_type_symbol\n_atom_site_fract_y\n0.3 0.5 Fe2a 0.1 Fe3+ 0.2\n" + kCell,
       [](const CrystalData& d) {
         ASSERT_EQ(d.sites.size(), 1u);
         const AtomSite& s = d.sites[0];
         EXPECT_EQ(s.label, "Fe2a");
         EXPECT_EQ(s.type_symbol, "Fe3+");
         EXPECT_EQ(s.element, "Fe");
         EXPECT_EQ(s.x, 0.1);
         EXPECT_EQ(s.y, 0.2);
         EXPECT_EQ(s.z, 0.3);
         EXPECT_EQ(s.occupancy, 0.5);
         EXPECT_EQ(d.cell.c, 5.64);
       }},
      {"several data blocks: the first with atom sites, nothing of the others",
       "data_global\n_cell_length_a 9\n_chemical_name_mineral first\n"
       "data_second\n" + Replace(kCell, "5.64", "4.05") +
           "loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\nAl 0 0 0\n"
           "data_third\n" + kSites + "_chemical_name_mineral third\n_broken ;\n",
       [](const CrystalData& d) {
         EXPECT_EQ(d.block, "second");
         EXPECT_EQ(d.cell.a, 4.05);
         EXPECT_EQ(d.name, "");
         ASSERT_EQ(d.sites.size(), 1u);
         EXPECT_EQ(d.sites[0].element, "Al");
       }},
      {"CIF 2.0: lists, tables, triple quotes, UTF-8 names",
       "#\\#CIF_2.0\n" + kRockSalt +
           "_x [1 2 [3 4]]\n_y {'a':1 'b':[x y]}\n_chemical_name_mineral \"\"\"\xC3\x85kermanite\"\"\"\n",
       [](const CrystalData& d) {
         EXPECT_EQ(d.name, "\x8F" "kermanite");
         EXPECT_EQ(d.sites.size(), 2u);
       }},
      {"CIF 2.0: long lists, thousands of lists, few open at once, lists in a loop",
       "#\\#CIF_2.0\n" + kRockSalt + "_x [" + Replace(std::string(5000, '.'), ".", "[1 {'k':[2]}] ") + "]\n" +
           "_y [" + Replace(std::string(1000, '.'), ".", "1 ") + "]\nloop_\n_z\n_w\n" +
           Replace(std::string(100, '.'), ".", "[1 2 3] {'a':[4 5 6] 'b':7}\n"),
       [](const CrystalData& d) { EXPECT_EQ(d.sites.size(), 2u); }},
      {"? and . are unknown, also quoted",
       "data_x\n" + kCell +
           "_symmetry_space_group_name_H-M ?\n_space_group_IT_number .\n_chemical_formula_sum '?'\n"
           "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n"
           "_atom_site_fract_z\n_atom_site_occupancy\n_atom_site_B_iso_or_equiv\nO1 ? 0 0 0 ? .\n",
       [](const CrystalData& d) {
         EXPECT_EQ(d.hm_symbol + d.formula, "");
         EXPECT_EQ(d.it_number, 0);
         ASSERT_EQ(d.sites.size(), 1u);
         EXPECT_EQ(d.sites[0].type_symbol, "");
         EXPECT_EQ(d.sites[0].element, "O");
         EXPECT_EQ(d.sites[0].occupancy, 1);
         EXPECT_EQ(d.sites[0].b_iso, 0);
       }},
      {"standard uncertainties are dropped",
       Replace(Replace(kRockSalt, "5.64\n", "5.43096(6)\n"), "Cl1 0.5 0.5", "Cl1 0.1234(5) 0.5") +
           "_symmetry_Int_Tables_number 227\n",
       [](const CrystalData& d) {
         EXPECT_EQ(d.cell.a, 5.43096);
         EXPECT_EQ(d.sites[1].x, 0.1234);
         EXPECT_EQ(d.it_number, 227);
       }},
      {"tags in any letter case",
       "DATA_upper\n_CELL_LENGTH_A 3\n_Cell_Length_B 4\n_cell_length_C 5\n_CELL_ANGLE_ALPHA 80\n"
       "_cell_angle_beta 85\n_Cell_Angle_Gamma 95\nLOOP_\n_Atom_Site_Label\n_ATOM_SITE_FRACT_X\n"
       "_atom_site_FRACT_y\n_atom_site_fract_Z\nSi1 0.1 0.2 0.3\n",
       [](const CrystalData& d) {
         EXPECT_EQ(d.cell.a + d.cell.b + d.cell.c, 12);
         EXPECT_EQ(d.cell.alpha + d.cell.beta + d.cell.gamma, 260);
         ASSERT_EQ(d.sites.size(), 1u);
         EXPECT_EQ(d.sites[0].z, 0.3);
       }},
      {"CR LF line ends, no line end after the last value",
       Replace(kRockSalt + "_symmetry_Int_Tables_number 225", "\n", "\r\n"),
       [](const CrystalData& d) {
         EXPECT_EQ(d.it_number, 225);
         EXPECT_EQ(d.sites.size(), 2u);
       }},
      {"no line end after the last site",
       kRockSalt.substr(0, kRockSalt.size() - 1),
       [](const CrystalData& d) {
         ASSERT_EQ(d.sites.size(), 2u);
         EXPECT_EQ(d.sites[1].z, 0.5);
       }},
      {"a line over 2048 characters, a bare value beginning with [",
       kRockSalt + "_publ_section_title '" + std::string(3000, 'w') + "'\n_publ_section_comment [Cu(NH3)4]SO4\n",
       [](const CrystalData& d) { EXPECT_EQ(d.sites.size(), 2u); }},
      {"the element from the label's leading letters",
       "data_x\n" + kCell +
           "loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n"
           "Fe2a 0 0 0\nCA1 0 0 0\no3 0 0 0\n12 0 0 0\n",
       [](const CrystalData& d) {
         ASSERT_EQ(d.sites.size(), 4u);
         EXPECT_EQ(d.sites[0].element, "Fe");
         EXPECT_EQ(d.sites[1].element, "C");
         EXPECT_EQ(d.sites[2].element, "O");
         EXPECT_EQ(d.sites[3].element, "");
       }},
      {"B as given, else 8 pi^2 U",
       "data_x\n" + kCell +
           "loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n"
           "_atom_site_U_iso_or_equiv\n_atom_site_B_iso_or_equiv\nA1 0 0 0 0.01 0.5\nA2 0 0 0 0.01 ?\n",
       [](const CrystalData& d) {
         ASSERT_EQ(d.sites.size(), 2u);
         EXPECT_EQ(d.sites[0].b_iso, 0.5);
         EXPECT_NEAR(d.sites[1].b_iso, 8 * std::numbers::pi * std::numbers::pi * 0.01, 1e-12);
       }},
      {"the newer names before the older ones",
       kRockSalt +
           "_symmetry_space_group_name_Hall '-F 4 2 3'\n_space_group_name_Hall '-P 4 2 3'\n"
           "_space_group_name_H-M_alt 'P m -3 m'\n_symmetry_space_group_name_H-M 'F m -3 m'\n"
           "_symmetry_Int_Tables_number 225\n_space_group_IT_number 221\n"
           "_chemical_name_common salt\n_chemical_name_mineral halite\n"
           "loop_\n_symmetry_equiv_pos_as_xyz\nx,y,z\n-x,-y,-z\n"
           "loop_\n_space_group_symop_operation_xyz\nx,y,z\n",
       [](const CrystalData& d) {
         EXPECT_EQ(d.hall_symbol, "-P 4 2 3");
         EXPECT_EQ(d.hm_symbol, "P m -3 m");
         EXPECT_EQ(d.it_number, 221);
         EXPECT_EQ(d.name, "halite");
         EXPECT_EQ(d.symops, std::vector<std::string>{"x,y,z"});
       }},
      {"the older names alone",
       kRockSalt + "_symmetry_space_group_name_Hall '-F 4 2 3'\n_chemical_name_common 'table salt'\n"
                   "loop_\n_symmetry_equiv_pos_site_id\n_symmetry_equiv_pos_as_xyz\n1 x,y,z\n2 -x,-y,-z\n",
       [](const CrystalData& d) {
         EXPECT_EQ(d.hall_symbol, "-F 4 2 3");
         EXPECT_EQ(d.name, "table salt");
         EXPECT_EQ(d.symops, (std::vector<std::string>{"x,y,z", "-x,-y,-z"}));
       }},
      {"a single site without a loop, a save frame passed over",
       "data_x\n" + kCell + "save_frame\n_atom_site_label Xx\n_atom_site_fract_x 0\nsave_\n"
                            "_atom_site_label K1\n_atom_site_fract_x 0.25\n_atom_site_fract_y 0\n_atom_site_fract_z 0\n",
       [](const CrystalData& d) {
         ASSERT_EQ(d.sites.size(), 1u);
         EXPECT_EQ(d.sites[0].label, "K1");
         EXPECT_EQ(d.sites[0].x, 0.25);
       }},
      {"long texts are cut",
       "data_x\n" + kCell + "_chemical_name_mineral " + std::string(400, 'm') + "\n" + kSites,
       [](const CrystalData& d) { EXPECT_EQ(d.name, std::string(kMaxCifTextLength, 'm')); }},
  };
  for (const SyntaxCase& c : cases) {
    SCOPED_TRACE(c.what);
    CrystalData data;
    const Refusal refusal = ReadCif(c.text, "t.cif", data);
    ASSERT_EQ(refusal.message(), "");
    c.check(data);
  }
}

// The aniso loop in its three forms gives one tensor U^ij; the adp type and
// the rows present decide which sites have one.
TEST(CifFileTest, ReadsAnisotropicDisplacementsInEveryForm) {
  constexpr Real kPi2 = std::numbers::pi * std::numbers::pi;
  // A monoclinic cell, so that a*, b*, c* differ and a* is not 1/a.
  const std::string cell =
      "_cell_length_a 7\n_cell_length_b 9\n_cell_length_c 6\n"
      "_cell_angle_alpha 90\n_cell_angle_beta 104\n_cell_angle_gamma 90\n";
  const Real deg = std::numbers::pi / 180;
  const Real star[3] = {1 / (7 * std::sin(104 * deg)), 1.0 / 9, 1 / (6 * std::sin(104 * deg))};
  const Real u[6] = {0.011, 0.022, 0.033, 0.004, -0.005, 0.006};
  const int axes[6][2] = {{0, 0}, {1, 1}, {2, 2}, {0, 1}, {0, 2}, {1, 2}};
  const std::string site_loop =
      "loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n"
      "_atom_site_U_iso_or_equiv\n_atom_site_adp_type\n";
  auto aniso_loop = [&](const std::string& form, Real scale, bool beta, const std::string& rows_after) {
    std::string text = "loop_\n_atom_site_aniso_label\n";
    for (const char* ij : {"11", "22", "33", "12", "13", "23"}) text += "_atom_site_aniso_" + form + "_" + ij + "\n";
    text += "A1";
    for (int i = 0; i < 6; ++i) {
      char number[32];
      std::snprintf(number, sizeof number, " %.12g", u[i] * scale * (beta ? star[axes[i][0]] * star[axes[i][1]] : 1));
      text += number;
    }
    return text + "\n" + rows_after;
  };
  auto expect_tensor = [&](const AtomSite& site) {
    ASSERT_TRUE(site.u_aniso.has_value()) << site.label;
    const AnisotropicU& a = *site.u_aniso;
    const Real got[6] = {a.u11, a.u22, a.u33, a.u12, a.u13, a.u23};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(got[i], u[i], 1e-8) << site.label << " component " << i;
  };
  const std::string sites = site_loop + "A1 0.1 0.2 0.3 0.02 Uani\nA2 0.4 0.5 0.6 0.03 Uani\n";
  const struct {
    const char* what;
    std::string text;
  } forms[] = {
      {"U", "data_x\n" + cell + sites + aniso_loop("U", 1, false, "")},
      {"B = 8 pi^2 U", "data_x\n" + cell + sites + aniso_loop("B", 8 * kPi2, false, "")},
      {"beta = 2 pi^2 a*_i a*_j U", "data_x\n" + cell + sites + aniso_loop("beta", 2 * kPi2, true, "")},
      {"the aniso loop before the sites and the cell", "data_x\n" + aniso_loop("U", 1, false, "") + sites + cell},
  };
  for (const auto& c : forms) {
    SCOPED_TRACE(c.what);
    CrystalData d;
    ASSERT_EQ(ReadCif(c.text, "t.cif", d).message(), "");
    ASSERT_EQ(d.sites.size(), 2u);
    expect_tensor(d.sites[0]);
    EXPECT_NEAR(d.sites[0].b_iso, 8 * kPi2 * 0.02, 1e-12);  // the equivalent value stays as written
    EXPECT_FALSE(d.sites[1].u_aniso.has_value());          // no row: isotropic
  }

  const std::string row = "A1 0.011 0.022 0.033 0.004 -0.005 0.006\n";
  const std::string u_head = "loop_\n_atom_site_aniso_label\n_atom_site_aniso_U_11\n_atom_site_aniso_U_22\n"
                             "_atom_site_aniso_U_33\n_atom_site_aniso_U_12\n_atom_site_aniso_U_13\n"
                             "_atom_site_aniso_U_23\n";
  CrystalData d;
  // Uiso or Biso as the adp type (new or old name) keeps the isotropic value, whatever the rows say.
  for (const std::string& type : {std::string("Uiso"), std::string("biso")}) {
    const std::string typed = Replace(sites, "0.02 Uani", "0.02 " + type);
    ASSERT_TRUE(ReadCif("data_x\n" + cell + typed + u_head + row, "t.cif", d).ok());
    EXPECT_FALSE(d.sites[0].u_aniso.has_value()) << type;
  }
  ASSERT_TRUE(ReadCif("data_x\n" + cell + Replace(Replace(sites, "0.02 Uani", "0.02 Uiso"), "_adp_type",
                                                   "_thermal_displace_type") + u_head + row, "t.cif", d).ok());
  EXPECT_FALSE(d.sites[0].u_aniso.has_value());
  // A row with a component unknown gives no tensor; a row of no site is passed over.
  ASSERT_TRUE(ReadCif("data_x\n" + cell + sites + u_head + Replace(row, "0.006", "?") + "Zz9 " + row.substr(3),
                      "t.cif", d).ok());
  EXPECT_FALSE(d.sites[0].u_aniso.has_value());
  // The aniso items in the sites' own loop belong to each row's site; no adp type is needed.
  ASSERT_TRUE(ReadCif("data_x\n" + cell + Replace(site_loop, "_atom_site_adp_type\n", "") +
                          u_head.substr(std::string("loop_\n_atom_site_aniso_label\n").size()) +
                          "A1 0.1 0.2 0.3 0.02 0.011 0.022 0.033 0.004 -0.005 0.006\n",
                      "t.cif", d).ok());
  ASSERT_EQ(d.sites.size(), 1u);
  expect_tensor(d.sites[0]);
  // A value that is no number is refused, naming the site.
  EXPECT_EQ(ReadCif("data_x\n" + cell + sites + u_head + Replace(row, "0.022", "big"), "t.cif", d).message(),
            "t.cif: site A1: anisotropic displacement is not a number !");
  // β over a* b* beyond the numbers, in a cell of astronomical size.
  EXPECT_EQ(ReadCif("data_x\n" + Replace(cell, " 9\n", " 9e300\n") + sites + Replace(u_head, "_U_", "_beta_") + row,
                    "t.cif", d).message(),
            "t.cif: site A1: anisotropic displacement out of range !");
}

TEST(CifFileTest, RefusesNamingTheFileAndTheFault) {
  const std::string site_head =
      "loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n"
      "_atom_site_occupancy\n";
  std::string many_operators = kRockSalt + "loop_\n_symmetry_equiv_pos_as_xyz\n";
  for (int i = 0; i <= kMaxCifOperators; ++i) many_operators += "x,y,z\n";
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"", "t.cif: no atom sites !"},
      {"data_x\n" + kCell, "t.cif: no atom sites !"},
      {"data_x\n" + kSites, "t.cif: no cell !"},
      {Replace(kRockSalt, "_cell_angle_gamma 90\n", ""), "t.cif: no cell angle gamma !"},
      {Replace(kRockSalt, "_cell_length_b 5.64", "_cell_length_b ?"), "t.cif: no cell length b !"},
      {Replace(kRockSalt, "_cell_length_a 5.64", "_cell_length_a -5.64"), "t.cif: cell length a is not a positive number !"},
      {Replace(kRockSalt, "_cell_length_c 5.64", "_cell_length_c abc"), "t.cif: cell length c is not a positive number !"},
      {Replace(kRockSalt, "_cell_length_c 5.64", "_cell_length_c 1e999"), "t.cif: cell length c is not a positive number !"},
      {Replace(kRockSalt, "_cell_angle_beta 90", "_cell_angle_beta 180"), "t.cif: cell angle beta is not below 180 degrees !"},
      {Replace(kRockSalt, "Cl1 0.5 0.5 0.5", "Cl1 0.5 0.5 ?"), "t.cif: site Cl1 has no coordinates !"},
      {Replace(kRockSalt, "_atom_site_fract_z\n", "_atom_site_occupancy\n"), "t.cif: site Na1 has no coordinates !"},
      {Replace(kRockSalt, "Cl1 0.5", "? 1/2"), "t.cif: site 2: a coordinate is not a number !"},
      {"data_x\n" + kCell + site_head + "Na1 0 0 0 full\n", "t.cif: site Na1: occupancy is not a number !"},
      {kRockSalt + "_space_group_IT_number 231\n", "t.cif: space group number is not one of 1 to 230 !"},
      {kRockSalt + "_space_group_IT_number 22.5\n", "t.cif: space group number is not one of 1 to 230 !"},
      {kRockSalt + "loop_\n_symmetry_equiv_pos_as_xyz\n'" + std::string(300, 'x') + "'\n",
       "t.cif: operator 1 is longer than 255 characters !"},
      {many_operators, "t.cif: more than 1000 operators !"},
      // Syntax errors, with the line where the parser finds them.
      {"data_x\n_cell_length_a 5\n_cell_length_a 6\n" + kSites, "t.cif: line 3: data name given twice !"},
      {kRockSalt + "_chemical_name_mineral\n;\nhalite\n", "t.cif: line 18: text field not closed !"},
      {"data_x\n" + kCell + site_head + "Na1 0 0 0\n", "t.cif: line 15: loop values do not fill its rows !"},
      {"data_x\n_cell_length_a 5 6\n" + kSites, "t.cif: line 2: value without a data name !"},
      {"_cell_length_a 5\n" + kRockSalt, "t.cif: line 1: text before the first data block !"},
      {"data_x\n_cell_length_a\n" + kSites, "t.cif: line 3: data name without a value !"},
      {"#\\#CIF_2.0\ndata_x\n_x [1 2\n" + kCell + kSites, "t.cif: line 4: list or table not closed !"},
      {"data_x\nloop_\n_a\n_b\n" + kRockSalt, "t.cif: line 5: loop without values !"},
      // The parser would run out of stack.
      {"#\\#CIF_2.0\n" + kRockSalt + "_x " + std::string(200000, '[') + "\n",
       "t.cif: more than 1000 lists or tables open at once !"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 200));
    CrystalData data;
    data.block = "as before";
    EXPECT_EQ(ReadCif(c.text, "t.cif", data).message(), c.message);
    EXPECT_EQ(data.block, "as before");
    EXPECT_TRUE(data.sites.empty());
  }
}

}  // namespace
}  // namespace orv
