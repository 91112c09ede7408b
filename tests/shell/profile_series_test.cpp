// A model whose properties name one profile of each series that the
// installation ships beyond IPE, HE, IPN, UPN, L, MIPE, MIPN, SHC and SHR
// loads and analyses as a user runs it: twelve cantilevers 10 m long, one
// per series, each loaded at its tip by a vertical force and a torque.  The
// data listing shows each profile's second moment as the section tables
// publish it, and the tip deflection and twist are those of the listed
// values, P L^3 / (3 E Iy) and T L / (G It) (the shear deformation adds less
// than 0.2 % at this length).
#include <cmath>

#include "shell_support.hpp"

namespace {

namespace fs = std::filesystem;
using shell_test::find_line;
using shell_test::lines_of;
using shell_test::read_file;

struct Member {
  std::string series, profile;
  double Iy;  // published, m4
};

// Published values, or those that the published values of the profile of a
// pair give by the parallel-axis rule (as in the database's own tests).
const std::vector<Member> kMembers = {
    {"CIRC", "50", 30.7e-8},       {"I4A2", "10", 400e-8},      {"IPNC", "200", 4280e-8},
    {"IPND", "200", 4280e-8},      {"L_NEW", "100.75.8", 133e-8}, {"LC", "100.10", 630e-8},
    {"RECT", "100x10", 83.3e-8},   {"SHRC", "100x100x5", 279e-8}, {"TUBV", "88.9x3", 74.8e-8},
    {"UPNC", "200", 3820e-8},      {"UPNP", "200", 3820e-8},    {"UPNS", "200", 3820e-8},
};

constexpr double kE = 2.1e11, kG = 8.1e10, kL = 10.0, kP = 100.0, kT = 10.0;

std::string model() {
  const int n = static_cast<int>(kMembers.size());
  std::ostringstream m;
  m << "*CONTROL DEL PROBLEMA\nIDPR = SERIES\nTITU = \"Voladizos de las series de perfiles\"\nIDPU = TOEF\n"
       "TIPEJ = AMEF\nTIPEST = EE_NR\nPAEF = ULVO\nSISUNI = SI\n*PARAMETROS DE ANALISIS\n>TIPO DE ANALISIS\n"
       "TIPAN = LINE\n>COORDENADAS\n"
    << "1 0 0 0 L " << n << " 2 0 3 0\n2 " << kL << " 0 0 L " << n << " 2 0 3 0\n"
    << ">RESTRICCIONES\n{1 A " << 2 * n - 1 << " SALTA 2} DX DY DZ GX GY GZ\n"
    << ">MATERIALES\n1 " << kE << " " << kG << " 0.3 78500 1.2E-5 2.75E8\n>PROPIEDADES\n";
  for (int i = 1; i <= n; ++i)
    m << i << " " << kMembers[static_cast<std::size_t>(i - 1)].series << " "
      << kMembers[static_cast<std::size_t>(i - 1)].profile << "\n";
  m << ">ELEMENTOS\nGRUP BNR\n";
  for (int i = 1; i <= n; ++i) m << i << " " << 2 * i - 1 << " " << 2 * i << " 1 " << i << " 0 0\n";
  m << ">CARGAS\nESTADO \"Punta\"\nCARGAS EN NUDOS\n";
  for (int i = 1; i <= n; ++i) m << 2 * i << " 0 0 " << -kP << " " << kT << " 0 0\n";
  m << "*FIN\n";
  return m.str();
}

// The numbers of a results line after its first `skip` columns.
std::vector<double> numbers(const std::string& line, std::size_t skip) {
  std::istringstream in(line.substr(std::min(skip, line.size())));
  std::vector<double> out;
  for (double x; in >> x;) out.push_back(x);
  return out;
}

TEST(ShippedSeries, AModelNamingEachNewSeriesLoadsAndAnalyses) {
  const fs::path dir = shell_test::new_installation("series");
  fs::copy(fs::path(VORTANE_SOURCE_DIR) / "Perfiles", dir / "Perfiles");
  fs::create_directories(dir / "Datos");
  { std::ofstream(dir / "Datos" / "series.dvt", std::ios::binary) << model(); }
  ASSERT_EQ(shell_test::run_installed(dir, "menu 40120\nmenu 40124\n", "Datos/series.dvt"), 0)
      << read_file(dir / "errores.txt");

  const std::vector<std::string> t = lines_of(read_file(dir / "transcripcion.txt"));
  const int loaded = find_line(t, "Estado: 6 \"Fin de la entrada de datos\"");
  ASSERT_GE(loaded, 0);
  EXPECT_GT(find_line(t, "Estado: 6 \"Fin del análisis\"", loaded), loaded);
  EXPECT_EQ(find_line(t, "Caja: "), -1);
  // Not a notice: no missing file or profile, no section the stresses cannot use.
  const fs::path results = dir / "Resultados";
  EXPECT_EQ(read_file(results / "SERIES.err"), "");
  const std::vector<std::string> avs = lines_of(read_file(results / "SERIES.avs"));
  ASSERT_FALSE(avs.empty());
  EXPECT_EQ(find_line(avs, " Estado de la memoria dinamica desde ERROR"), 0) << avs.front();

  const std::vector<std::string> rst = lines_of(read_file(results / "SERIES.rst"));
  const int properties = find_line(rst, " P R O P I E D A D E S   G E O M E T R I C A S");
  const int displacements = find_line(rst, "                      D E S P L A Z A M I E N T O S");
  ASSERT_GE(properties, 0);
  ASSERT_GT(displacements, properties);
  for (std::size_t i = 0; i < kMembers.size(); ++i) {
    const Member& m = kMembers[i];
    SCOPED_TRACE(m.series + " " + m.profile);
    // The listing: the series on one line, then the profile (8 characters),
    // the set's number and A, Im, In, It, Iy, Iz.
    const int row = find_line(rst, " " + m.series, properties);
    ASSERT_GE(row, 0);
    const std::string& values = rst[static_cast<std::size_t>(row) + 1];
    EXPECT_EQ(values.substr(1, 8), (m.profile + "        ").substr(0, 8));
    const std::vector<double> p = numbers(values, 9);
    ASSERT_EQ(p.size(), 7u) << values;
    EXPECT_EQ(p[0], static_cast<double>(i + 1));
    const double It = p[4], Iy = p[5];
    EXPECT_NEAR(Iy, m.Iy, m.Iy * 0.015);

    // The tip, node 2 (i + 1): DX DY DZ GX GY GZ.
    const int tip = static_cast<int>(2 * (i + 1));
    int at = -1;
    for (int k = displacements; k < static_cast<int>(rst.size()) && at < 0; ++k) {
      std::istringstream in(rst[static_cast<std::size_t>(k)]);
      int node = 0;
      if (in >> node && node == tip && rst[static_cast<std::size_t>(k)].size() > 20) at = k;
    }
    ASSERT_GE(at, 0);
    const std::vector<double> d = numbers(rst[static_cast<std::size_t>(at)], 7);
    ASSERT_EQ(d.size(), 6u);
    const double deflection = kP * kL * kL * kL / (3 * kE * Iy), twist = kT * kL / (kG * It);
    EXPECT_NEAR(-d[2], deflection, deflection * 0.002);
    EXPECT_NEAR(d[3], twist, twist * 0.0005);
  }
  fs::remove_all(dir);
}

}  // namespace
