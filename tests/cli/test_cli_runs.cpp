// End-to-end runs of the built quorvane-cli: arguments, exit statuses, and
// what reaches standard output and standard error.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct CliRun {
    int status;
    std::string out;
    std::string err;
};

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string TestPath(const std::string& name)
{
    return std::string(QUORVANE_TEST_DIR) + "/" + std::to_string(getpid()) + "-" + name;
}

// Runs the tool through the shell with the given arguments (and redirections).
CliRun Cli(const std::string& args, const std::string& environment = "")
{
    // Test programs run side by side: each keeps its own files.
    const std::string err = TestPath("stderr.txt");
    const std::string command
        = environment + " '" + std::string(QUORVANE_CLI) + "' " + args + " 2>'" + err + "'";
    CliRun run{-1, "", ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.out.append(buffer, n);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.err = ReadFile(err);
    std::remove(err.c_str());
    return run;
}

int CountLines(const std::string& text)
{
    int lines = 0;
    for (char c : text)
        lines += c == '\n';
    return lines;
}

TEST(CliPoint, DefaultsInEachFormat)
{
    const CliRun text = Cli("point");
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(text.err, "");
    EXPECT_EQ(CountLines(text.out), 5);
    EXPECT_NE(text.out.find("Frequency 24.048 GHz, pressure 1013 hPa, temperature 15"), std::string::npos);
    EXPECT_NE(text.out.find("Total Gas Loss 0.1781"), std::string::npos) << text.out;

    const CliRun csv = Cli("point --format csv -f 60");
    EXPECT_EQ(csv.status, 0);
    EXPECT_EQ(csv.out.rfind("f_GHz,P_hPa,t_C,rho_g_m3,dry_dB_km,oxygen_dB_km,water_dB_km,total_dB_km\n"
                            "60,1013,15,7.5,",
                  0),
        0u)
        << csv.out;
    EXPECT_NE(csv.out.find(",14.83486"), std::string::npos);

    const CliRun json = Cli("point --format json --frequency 183.310091 --pressure 1013 "
                            "--temperature 15 --density 7.5");
    EXPECT_EQ(json.status, 0);
    EXPECT_EQ(json.out.rfind("{\"frequency_GHz\": 183.310091, \"pressure_hPa\": 1013", 0), 0u);
    EXPECT_NE(json.out.find("\"oxygen_dB_km\": -0.00836080"), std::string::npos) << json.out;
}

TEST(CliPoint, OutputUsesPointWhateverTheLocale)
{
    const CliRun run = Cli("point --format csv -f 24.048", "LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.find("24,048"), std::string::npos);
    EXPECT_NE(run.out.find("\n24.048,1013,15,7.5,0.0072840"), std::string::npos) << run.out;
}

TEST(CliPoint, FaultGoesToStandardErrorWithStatus1)
{
    const CliRun run = Cli("point -t -273.15");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "quorvane-cli: Floating point division by zero\n");
    const CliRun negative = Cli("point -f -5 --format json");
    EXPECT_EQ(negative.status, 1);
    EXPECT_EQ(negative.err, "quorvane-cli: Invalid floating point operation\n");
}

TEST(CliUsage, BadCallsExitWith2AndSayWhy)
{
    struct Case {
        const char* args;
        const char* message;
    };
    const Case cases[] = {
        {"", "A subcommand is required"},
        {"frobnicate", "unknown command 'frobnicate' (the commands are point, sweep and grid)"},
        {"point --bogus", "--bogus"},
        {"point -f abc", "--frequency: 'abc' is not a number"},
        {"point -f 1,5", "--frequency: '1,5' is not a number"},
        {"point --density nan", "--density: 'nan' is not a number"},
        {"point --format xml", "--format must be text, csv or json, not 'xml'"},
        {"sweep --to 10 --points 5", "--from"},
        {"sweep --from 1 --to 10", "give either --step or --points"},
        {"sweep --from 1 --to 10 --step 1 --points 5", "excludes"},
        {"sweep --from 10 --to 1 --points 5", "--to must not be below --from"},
        {"sweep --from 0 --to 10 --points 5 --log", "--log needs a positive --from"},
        {"sweep --from 1 --to 10 --points x", "--points"},
        {"grid /nonexistent/rows.csv", "/nonexistent/rows.csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const CliRun run = Cli(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

TEST(CliUsage, HelpForToolAndCommandsDocumentsExitStatus)
{
    for (const char* args : {"--help", "point --help", "sweep --help", "grid --help", "-h"}) {
        SCOPED_TRACE(args);
        const CliRun run = Cli(args);
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.out.find("Exit status: 0 success; 1"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("2 bad usage"), std::string::npos);
    }
    EXPECT_NE(Cli("sweep --help").out.find("--points"), std::string::npos);
    EXPECT_NE(Cli("point --help").out.find("--frequency"), std::string::npos);
}

TEST(CliSweep, CountsAndBoundsWithAndWithoutLog)
{
    struct Case {
        const char* args;
        int rows;
        const char* first;
        const char* last;
    };
    const Case cases[] = {
        {"sweep --from 1 --to 2 --step 0.25", 5, "\n1,", "\n2,"},
        {"sweep --from 1 --to 2 --step 0.3", 4, "\n1,", "\n1.9,"},
        {"sweep --from 10 --to 20 --points 11", 11, "\n10,", "\n20,"},
        {"sweep --from 1 --to 1000 --points 4 --log", 4, "\n1,", "\n1000,"},
        {"sweep --from 1 --to 1000 --step 10 --log", 4, "\n1,", "\n1000,"},
        {"sweep --from 0.1 --to 350 --points 1", 1, "\n0.1,", "\n0.1,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const CliRun run = Cli(c.args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out.rfind("f_GHz,dry_dB_km,oxygen_dB_km,water_dB_km,total_dB_km\n", 0), 0u);
        EXPECT_EQ(CountLines(run.out), c.rows + 1);
        EXPECT_EQ(run.out.find(c.first), run.out.find('\n'));
        const std::size_t lastRow = run.out.rfind('\n', run.out.size() - 2);
        EXPECT_EQ(run.out.compare(lastRow, std::string(c.last).size(), c.last), 0) << run.out;
    }
    EXPECT_NE(Cli("sweep --from 100 --to 10000 --points 3 --log").out.find("\n1000,"), std::string::npos);
}

TEST(CliSweep, WritesLargeSweepToFile)
{
    const std::string path = TestPath("sweep.csv");
    std::remove(path.c_str());
    const CliRun run = Cli("sweep --from 1 --to 350 --points 200000 -o '" + path + "'");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    const std::string text = ReadFile(path);
    EXPECT_EQ(CountLines(text), 200001);
    EXPECT_NE(text.find("\n350,"), std::string::npos);
    EXPECT_EQ(text.find("error"), std::string::npos);
    std::remove(path.c_str());
}

TEST(CliSweep, FaultingAtmosphereMarksRowsAndExits1)
{
    const CliRun run = Cli("sweep --from 0 --to 10 --points 2 --pressure 0");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
        "f_GHz,dry_dB_km,oxygen_dB_km,water_dB_km,total_dB_km\n"
        "0,,,,,Invalid floating point operation\n"
        "10,,,,,Floating point division by zero\n");
}

TEST(CliGrid, FileWithHeaderFaultAndMalformedRow)
{
    const std::string path = TestPath("grid.csv");
    {
        std::ofstream rows(path);
        rows << "f,P,t,rho\n60,1013,15,7.5\n60,1013,-273.15,7.5\n60;1013;15;7.5\n0,1013,15,0\n";
    }
    const CliRun run = Cli("grid '" + path + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "quorvane-cli: line 4: expected 4 values f,P,t,rho, found 1\n");
    std::istringstream out(run.out);
    std::string line;
    std::getline(out, line);
    EXPECT_EQ(line, "f,P,t,rho,dry,oxygen,water,total,error");
    std::getline(out, line);
    EXPECT_EQ(line.rfind("60,1013,15,7.5,0.00817", 0), 0u) << line;
    std::getline(out, line);
    EXPECT_EQ(line, "60,1013,-273.15,7.5,,,,,Floating point division by zero");
    std::getline(out, line);
    EXPECT_EQ(line, "0,1013,15,0,0,0,0,0");
    EXPECT_FALSE(std::getline(out, line));
    std::remove(path.c_str());
}

TEST(CliGrid, StandardInputWithoutHeader)
{
    const std::string path = TestPath("grid-in.csv");
    {
        std::ofstream rows(path);
        rows << "24.048,1013,15,7.5\n";
    }
    const CliRun run = Cli("grid < '" + path + "'");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.rfind("24.048,1013,15,7.5,0.00728408", 0), 0u) << run.out;
    const CliRun dash = Cli("grid - < '" + path + "'");
    EXPECT_EQ(dash.out, run.out);
    std::remove(path.c_str());
}

} // namespace
