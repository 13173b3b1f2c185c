// Writes what the model's C++ calls give for a set of cases, so that the
// Python tests can check the package against them bit for bit. One case per
// line: a kind, its inputs and its results, numbers as hexadecimal floats
// (exact), a fault as "fault:<code>" (the FloatingPointFault value) or
// "error:<kind>".
//   point  edition f P t rho            dry oxygen water total
//   path   edition f P t rho d          dry oxygen water total
//   cont   f p e t                      N''D
//   slant  edition atmosphere f elevation lower upper   dry oxygen water total bending
//   ref    h rho0 H                     T P rho
//   terms  edition f P t rho            p e d N''D N''O N''W, then S F of each oxygen line, then of each
//                                       water-vapour line
//   ray    edition atmosphere f elevation lower upper   dry oxygen water total bending excess lowest arrival
//   space  edition atmosphere f space-elevation earth-height space-height
//                                       earth-elevation, then as ray
//   geom   kind edition atmosphere a b c   value (kind 0 GrazingHeight (elevation, station height),
//                                       1 EarthElevationFromSpace, 2 SpaceElevationFromEarth)
//   bright edition atmosphere f elevation height emissivity surface-temperature
//                                       down up sky dry oxygen water total
//   radio  kind a b                     value (0 BlackbodyBrightness (f, T), 1 MeanRadiatingTemperature (T),
//                                       2 SkyNoiseTemperature (A, T_mr))
//   disp   edition f P t rho            dry oxygen water total (deg/km), or fault:<code>
//   annex2 kind edition f elevation P t rho   slant zenith (kind 0 Annex2Oxygen, 1 Annex2WaterVapour),
//                                       or error:argument
//   a2stat edition f elevation P t rho Px tx rhox   slant zenith (Annex2OxygenStatistical: the mean
//                                       state, then the exceeded one), or error:argument
//   a2cont f elevation P t rho V        slant zenith (Annex2WaterVapourFromContent with the
//                                       synthetic Part 2 file), or error:argument
//   a2weib scale shape p                value (Annex2WeibullContent), or error:argument
//   p2mean quantity month lat lon h     value (P2145Maps::Mean of the synthetic maps), or error:<kind>
//   p2exc  quantity month p lat lon h   value (P2145Maps::Exceeded), or error:<kind>
//   p2weib lat lon h                    scale shape (P2145Maps::Weibull), or error:<kind>
//   p2a2   kind month p lat lon h f elevation   slant zenith (kind 0 Annex2OxygenExceeded (P.676-13),
//                                       1 Annex2WaterVapourExceeded, 2 Annex2WaterVapourWeibull, with the
//                                       synthetic maps and Part 2 file), or error:<kind>
//   seas   profile h                    T P rho
//   seasfor latitude season             the profile's SeasonalProfile value
// The atmosphere of a path case is "ref" (the reference atmosphere,
// 7.5 g/m3, 2 km), "dry" (the reference atmosphere with 0 g/m3), "table"
// (the user profile written out below as "table h P T rho" lines) or the
// name of a seasonal profile ("mid_latitude_summer", ...). A path that
// meets or misses the Earth is "error:meets" or "error:misses".

#include <array>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "model/annex2.h"
#include "model/brightness.h"
#include "model/dispersion.h"
#include "model/p2145.h"
#include "model/p676.h"
#include "model/paths.h"
#include "model/pointterms.h"
#include "model/referenceatmosphere.h"
#include "model/seasonalatmosphere.h"
#include "model/slantgeometry.h"
#include "model/userprofile.h"

namespace {

int Number(Edition e)
{
    switch (e) {
    case Edition::P676_9: return 9;
    case Edition::P676_10: return 10;
    case Edition::P676_13: return 13;
    }
    return 0;
}

const Edition kEditions[] = {Edition::P676_9, Edition::P676_10, Edition::P676_13};

// The seasonal profiles by the names the Python package gives them.
struct Seasonal {
    const char* Name;
    SeasonalProfile Which;
};
const Seasonal kSeasonal[] = {{"low_latitude", SeasonalProfile::LowLatitude},
    {"mid_latitude_summer", SeasonalProfile::MidLatitudeSummer},
    {"mid_latitude_winter", SeasonalProfile::MidLatitudeWinter},
    {"high_latitude_summer", SeasonalProfile::HighLatitudeSummer},
    {"high_latitude_winter", SeasonalProfile::HighLatitudeWinter}};

void WriteRay(FILE* out, const SlantPathResult& r)
{
    std::fprintf(out, " %a %a %a %a %a %a %a %a", r.Loss.Dry, r.Loss.Oxygen, r.Loss.Water, r.Loss.Total,
        r.Bending, r.ExcessLength, r.LowestHeight, r.ArrivalElevation);
}

const std::vector<ProfileRow> kTable = {
    {0.0, 1013.0, 293.0, 12.0},
    {1.0, 900.0, 287.0, 8.0},
    {3.0, 700.0, 275.0, 3.0},
    {10.0, 265.0, 223.0, 0.05},
    {30.0, 12.0, 227.0, 1e-4},
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s OUTPUT P2145-MAP-FOLDER PART2-FILE\n", argv[0]);
        return 2;
    }
    FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }

    for (const ProfileRow& r : kTable)
        std::fprintf(out, "table %a %a %a %a\n", r.Height, r.Pressure, r.Temperature, r.WaterVapourDensity);

    // Points across the band, the line centres, cold and dry air, and inputs
    // that fault (a pressure of 0, absolute zero).
    const double frequencies[]
        = {0.0, 0.1, 1.0, 22.23508, 24.048, 57.3, 60.0, 118.750334, 183.310091, 325.1, 350.0, 999.0};
    const double atmospheres[][3] = {{1013.0, 15.0, 7.5}, {1013.25, -40.0, 0.0}, {300.0, -50.0, 0.1},
        {1100.0, 45.0, 40.0}, {0.0, 15.0, 0.0}, {1013.0, -273.15, 7.5}};
    for (Edition e : kEditions)
        for (const auto& a : atmospheres)
            for (double f : frequencies) {
                std::fprintf(out, "point %d %a %a %a %a", Number(e), f, a[0], a[1], a[2]);
                try {
                    double dry, oxygen, water;
                    const double total = GaseousAttenuation(e, f, a[0], a[1], a[2], dry, oxygen, water);
                    std::fprintf(out, " %a %a %a %a\n", dry, oxygen, water, total);
                } catch (const FloatingPointError& x) {
                    std::fprintf(out, " fault:%d\n", static_cast<int>(x.Fault()));
                }
                std::fprintf(out, "path %d %a %a %a %a %a", Number(e), f, a[0], a[1], a[2], 12.5);
                try {
                    const PathLoss l = TerrestrialPath(e, f, a[0], a[1], a[2], 12.5);
                    std::fprintf(out, " %a %a %a %a\n", l.Dry, l.Oxygen, l.Water, l.Total);
                } catch (const FloatingPointError& x) {
                    std::fprintf(out, " fault:%d\n", static_cast<int>(x.Fault()));
                }
            }

    for (Edition e : kEditions)
        for (double f : {1.0, 22.23508, 60.0, 325.1}) {
            const PointTerms r = AttenuationTerms(e, f, 1013.0, 15.0, 7.5);
            std::fprintf(out, "terms %d %a %a %a %a %a %a %a %a %a %a", Number(e), f, 1013.0, 15.0, 7.5,
                r.DryPressure, r.VapourPressure, r.DebyeWidth, r.Continuum, r.Oxygen, r.Water);
            for (const LineTerm& l : r.OxygenLines)
                std::fprintf(out, " %a %a", l.Strength, l.Shape);
            for (const LineTerm& l : r.WaterLines)
                std::fprintf(out, " %a %a", l.Strength, l.Shape);
            std::fprintf(out, "\n");
        }

    const double continua[][4] = {{1.0, 1003.0, 10.0, 15.0}, {60.0, 1013.25, 0.0, -40.0},
        {350.0, 200.0, 1.0, -60.0}, {22.0, 0.0, 0.0, 15.0}};
    for (const auto& c : continua) {
        std::fprintf(out, "cont %a %a %a %a", c[0], c[1], c[2], c[3]);
        try {
            std::fprintf(out, " %a\n", DryAirContinuum(c[0], c[1], c[2], c[3]));
        } catch (const FloatingPointError& x) {
            std::fprintf(out, " fault:%d\n", static_cast<int>(x.Fault()));
        }
    }

    const ReferenceAtmosphere reference;
    const ReferenceAtmosphere dry(0.0);
    const UserProfile table(kTable);
    struct Air {
        const char* Name;
        const AtmosphereProfile& Profile;
    };
    const Air airs[] = {{"ref", reference}, {"dry", dry}, {"table", table}};
    const double slantFrequencies[] = {1.0, 22.23508, 28.0, 60.0, 183.31};
    const double elevations[] = {0.0, 5.0, 30.0, 90.0};
    const double heights[][2] = {{0.0, 100.0}, {1.3, 8.0}, {0.5, 30.0}};
    for (const Air& air : airs)
        for (Edition e : {Edition::P676_9, Edition::P676_13})
            for (const auto& h : heights) {
                if (h[1] > air.Profile.Top())
                    continue;
                for (double el : elevations)
                    for (double f : slantFrequencies) {
                        std::fprintf(out, "slant %d %s %a %a %a %a", Number(e), air.Name, f, el, h[0], h[1]);
                        try {
                            const SlantPathResult r = SlantPath(e, f, {el, h[0], h[1]}, air.Profile);
                            std::fprintf(out, " %a %a %a %a %a\n", r.Loss.Dry, r.Loss.Oxygen, r.Loss.Water,
                                r.Loss.Total, r.Bending);
                        } catch (const RayTrappedError&) {
                            std::fprintf(out, " error:trapped\n");
                        }
                    }
            }

    // Rays below the horizon and above it, through the reference and the
    // seasonal atmospheres, with what the ray does.
    const SeasonalAtmosphere summer(SeasonalProfile::MidLatitudeSummer);
    const SeasonalAtmosphere winter(SeasonalProfile::HighLatitudeWinter);
    const Air rayAirs[] = {{"ref", reference}, {"table", table}, {"mid_latitude_summer", summer},
        {"high_latitude_winter", winter}};
    const double rayHeights[][2] = {{3.0, 100.0}, {1.0, 20.0}, {0.0, 30.0}};
    for (const Air& air : rayAirs)
        for (const auto& h : rayHeights) {
            if (h[1] > air.Profile.Top())
                continue;
            for (double el : {-1.0, -0.3, 0.0, 20.0})
                for (double f : {1.0, 22.23508, 60.0, 183.31}) {
                    std::fprintf(out, "ray %d %s %a %a %a %a", 13, air.Name, f, el, h[0], h[1]);
                    try {
                        WriteRay(out, SlantPath(Edition::P676_13, f, {el, h[0], h[1]}, air.Profile));
                        std::fprintf(out, "\n");
                    } catch (const RayMeetsEarthError&) {
                        std::fprintf(out, " error:meets\n");
                    }
                }
        }

    // Paths down from space, and the geometry of rays.
    const double spaceCases[][3] = {{-85.0, 0.5, 35786.0}, {-81.0, 0.0, 35786.0}, {-90.0, 2.0, 50.0},
        {-30.0, 0.0, 400.0}, {-10.0, 1.0, 80.0}};
    for (const Air& air : {Air{"ref", reference}, Air{"mid_latitude_summer", summer}})
        for (const auto& c : spaceCases) {
            for (double f : {20.0, 60.0}) {
                std::fprintf(out, "space %d %s %a %a %a %a", 13, air.Name, f, c[0], c[1], c[2]);
                try {
                    const SpaceEarthPathResult r
                        = SpaceToEarthPath(Edition::P676_13, f, {c[0], c[1], c[2]}, air.Profile);
                    std::fprintf(out, " %a", r.EarthElevation);
                    WriteRay(out, r.Path);
                    std::fprintf(out, "\n");
                } catch (const RayMissesEarthError&) {
                    std::fprintf(out, " error:misses\n");
                }
            }
            std::fprintf(out, "geom 1 9 %s %a %a %a", air.Name, c[0], c[1], c[2]);
            try {
                std::fprintf(
                    out, " %a\n", EarthElevationFromSpace(Edition::P676_9, {c[0], c[1], c[2]}, air.Profile));
            } catch (const RayMissesEarthError&) {
                std::fprintf(out, " error:misses\n");
            }
            const double up = -c[0] / 2;
            std::fprintf(out, "geom 2 9 %s %a %a %a %a\n", air.Name, up, c[1], c[2],
                SpaceElevationFromEarth(Edition::P676_9, up, c[1], c[2], air.Profile));
        }
    const double grazing[][2] = {{-1.0, 3.0}, {-0.2, 0.5}, {-3.0, 3.0}, {2.0, 1.0}, {-1.5, 10.0}};
    for (const Air& air : rayAirs)
        for (const auto& g : grazing) {
            std::fprintf(out, "geom 0 13 %s %a %a %a", air.Name, g[0], g[1], 0.0);
            try {
                std::fprintf(out, " %a\n", GrazingHeight(Edition::P676_13, g[0], g[1], air.Profile));
            } catch (const RayMeetsEarthError&) {
                std::fprintf(out, " error:meets\n");
            }
        }

    // Brightness temperatures, and the radiometric formulas alone.
    const double brightCases[][4]
        = {{30.0, 0.0, 0.95, 290.0}, {90.0, 0.5, 0.6, 260.0}, {5.0, 2.0, 1.0, 300.0}};
    for (const Air& air : {Air{"ref", reference}, Air{"high_latitude_winter", winter}})
        for (const auto& c : brightCases)
            for (double f : {1.0, 22.235, 60.0, 118.75, 325.1}) {
                const BrightnessTemperatures t
                    = BrightnessTemperature(Edition::P676_13, f, c[0], c[1], air.Profile, {c[2], c[3]});
                std::fprintf(out, "bright %d %s %a %a %a %a %a %a %a %a %a %a %a %a\n", 13, air.Name, f, c[0],
                    c[1], c[2], c[3], t.Downwelling, t.Upwelling, t.SkyNoise, t.Loss.Dry, t.Loss.Oxygen,
                    t.Loss.Water, t.Loss.Total);
            }
    for (const auto& c : {std::array{1.0, 2.73}, std::array{100.0, 2.73}, std::array{60.0, 288.15}})
        std::fprintf(out, "radio 0 %a %a %a\n", c[0], c[1], BlackbodyBrightness(c[0], c[1]));
    for (double t : {290.0, 250.5})
        std::fprintf(out, "radio 1 %a %a %a\n", t, 0.0, MeanRadiatingTemperature(t));
    for (const auto& c : {std::array{0.0, 275.0}, std::array{1.25, 275.0}, std::array{7.0, 272.24}})
        std::fprintf(out, "radio 2 %a %a %a\n", c[0], c[1], SkyNoiseTemperature(c[0], c[1]));

    // The phase dispersion across the band, at the lines and where it faults.
    for (Edition e : kEditions)
        for (const auto& a : atmospheres)
            for (double f : {0.0, 1.0, 22.0, 22.5, 59.0, 60.5, 118.7, 118.8, 183.31, 325.1, 999.0}) {
                std::fprintf(out, "disp %d %a %a %a %a", Number(e), f, a[0], a[1], a[2]);
                try {
                    const PhaseDispersion d = SpecificPhaseDispersion(e, f, a[0], a[1], a[2]);
                    std::fprintf(out, " %a %a %a %a\n", d.Dry, d.Oxygen, d.Water, d.Total);
                } catch (const FloatingPointError& x) {
                    std::fprintf(out, " fault:%d\n", static_cast<int>(x.Fault()));
                }
            }

    // Annex 2's instantaneous paths, inside the method's ranges and out.
    const double annex2Surfaces[][3] = {{1013.25, 15.0, 7.5}, {850.0, -10.0, 2.0}, {1005.0, 30.0, 20.0}};
    for (int kind : {0, 1})
        for (Edition e : {Edition::P676_13, Edition::P676_9})
            for (const auto& a : annex2Surfaces)
                for (double el : {5.0, 30.0, 90.0, 2.0})
                    for (double f : {1.0, 22.235, 60.0, 118.75, 350.0, 400.0}) {
                        std::fprintf(
                            out, "annex2 %d %d %a %a %a %a %a", kind, Number(e), f, el, a[0], a[1], a[2]);
                        try {
                            const SurfaceState surface{a[0], a[1], a[2]};
                            const Annex2Attenuation r = kind == 0 ? Annex2Oxygen(e, f, el, surface)
                                                                  : Annex2WaterVapour(e, f, el, surface);
                            std::fprintf(out, " %a %a\n", r.Slant, r.Zenith);
                        } catch (const Annex2ArgumentError&) {
                            std::fprintf(out, " error:argument\n");
                        }
                    }

    // Annex 2's statistical forms, inside the method's ranges and out.
    const double meanStates[][3] = {{1013.25, 15.0, 7.5}, {990.0, 20.0, 12.0}};
    const double exceededStates[][3] = {{1020.0, 5.0, 3.0}, {1005.0, 25.0, 17.0}};
    for (Edition e : {Edition::P676_13, Edition::P676_10})
        for (const auto& m : meanStates)
            for (const auto& x : exceededStates)
                for (double el : {5.0, 45.0, 90.0, 4.0})
                    for (double f : {1.0, 60.0, 118.75, 350.0, 0.5}) {
                        std::fprintf(out, "a2stat %d %a %a %a %a %a %a %a %a", Number(e), f, el, m[0], m[1],
                            m[2], x[0], x[1], x[2]);
                        try {
                            const Annex2Attenuation r
                                = Annex2OxygenStatistical(e, f, el, {m[0], m[1], m[2]}, {x[0], x[1], x[2]});
                            std::fprintf(out, " %a %a\n", r.Slant, r.Zenith);
                        } catch (const Annex2ArgumentError&) {
                            std::fprintf(out, " error:argument\n");
                        }
                    }
    const Annex2CoefficientTable part2 = LoadAnnex2WaterVapourTable(argv[3]);
    for (const auto& m : meanStates)
        for (double v : {0.0, 12.5, 40.0, -1.0})
            for (double el : {5.0, 30.0, 90.0, 3.0})
                for (double f : {1.0, 10.0, 22.235, 61.0, 350.0, 351.0}) {
                    std::fprintf(out, "a2cont %a %a %a %a %a %a", f, el, m[0], m[1], m[2], v);
                    try {
                        const Annex2Attenuation r
                            = Annex2WaterVapourFromContent(part2, f, el, {m[0], m[1], m[2]}, v);
                        std::fprintf(out, " %a %a\n", r.Slant, r.Zenith);
                    } catch (const Annex2ArgumentError&) {
                        std::fprintf(out, " error:argument\n");
                    }
                }
    for (double scale : {25.0, 3.5, 0.0})
        for (double shape : {2.0, 0.7, -1.0})
            for (double p : {0.01, 1.0, 50.0, 99.9, 0.0, 100.0}) {
                std::fprintf(out, "a2weib %a %a %a", scale, shape, p);
                try {
                    std::fprintf(out, " %a\n", Annex2WeibullContent(scale, shape, p));
                } catch (const Annex2ArgumentError&) {
                    std::fprintf(out, " error:argument\n");
                }
            }

    // The synthetic P.2145 maps, between grid points and heights, and outside.
    const P2145Maps maps{argv[2]};
    const double sites[][3] = {{0.0, 0.0, 0.5}, {12.3, -45.6, 0.0}, {-67.5, 170.0, 1.2}, {89.0, 300.0, 3.0},
        {90.0, -180.0, 0.1}, {91.0, 0.0, 0.0}};
    auto site = [](const double* s) { return P2145Site{s[0], s[1], s[2]}; };
    auto failed = [&](const auto& body) {
        try {
            body();
        } catch (const P2145ArgumentError&) {
            std::fprintf(out, " error:argument\n");
        } catch (const DataFileError&) {
            std::fprintf(out, " error:file\n");
        }
    };
    for (int q = 0; q < 4; ++q)
        for (int month : {0, 1})
            for (const auto& s : sites) {
                std::fprintf(out, "p2mean %d %d %a %a %a", q, month, s[0], s[1], s[2]);
                failed([&] {
                    std::fprintf(out, " %a\n", maps.Mean(static_cast<P2145Quantity>(q), month, site(s)));
                });
                for (double p : {0.01, 0.35, 1.0, 50.0, 99.0, 99.5}) {
                    std::fprintf(out, "p2exc %d %d %a %a %a %a", q, month, p, s[0], s[1], s[2]);
                    failed([&] {
                        std::fprintf(
                            out, " %a\n", maps.Exceeded(static_cast<P2145Quantity>(q), month, p, site(s)));
                    });
                }
            }
    for (const auto& s : sites) {
        std::fprintf(out, "p2weib %a %a %a", s[0], s[1], s[2]);
        failed([&] {
            const WeibullParameters w = maps.Weibull(site(s));
            std::fprintf(out, " %a %a\n", w.Scale, w.Shape);
        });
    }

    for (int kind : {0, 1, 2})
        for (int month : {0, 1})
            for (const auto& s : sites)
                for (double p : {0.05, 1.0, 50.0})
                    for (double el : {10.0, 90.0, 4.0})
                        for (double f : {22.235, 60.0, 340.0}) {
                            if (kind == 2 && month != 0)
                                continue;
                            std::fprintf(
                                out, "p2a2 %d %d %a %a %a %a %a %a", kind, month, p, s[0], s[1], s[2], f, el);
                            try {
                                const P2145Site at = site(s);
                                const Annex2Attenuation r = kind == 0
                                    ? Annex2OxygenExceeded(Edition::P676_13, maps, at, month, p, f, el)
                                    : kind == 1 ? Annex2WaterVapourExceeded(part2, maps, at, month, p, f, el)
                                                : Annex2WaterVapourWeibull(part2, maps, at, p, f, el);
                                std::fprintf(out, " %a %a\n", r.Slant, r.Zenith);
                            } catch (const P2145ArgumentError&) {
                                std::fprintf(out, " error:argument\n");
                            } catch (const Annex2ArgumentError&) {
                                std::fprintf(out, " error:argument\n");
                            }
                        }

    // The seasonal profiles at heights on either side of their segment bounds.
    for (const Seasonal& p : kSeasonal)
        for (double h :
            {0.0, 1.5, 8.4, 9.99, 10.0, 10.01, 14.9, 15.0, 16.5, 30.0, 52.5, 71.5, 79.5, 90.0, 100.0})
            std::fprintf(out, "seas %s %a %a %a %a\n", p.Name, h, SeasonalTemperature(p.Which, h),
                SeasonalPressure(p.Which, h), SeasonalWaterVapourDensity(p.Which, h));
    for (double lat : {0.0, 21.9, 22.0, -30.0, 44.99, 45.0, -89.0, 90.0})
        for (Season s : {Season::Summer, Season::Winter})
            std::fprintf(out, "seasfor %a %d %d\n", lat, s == Season::Summer ? 0 : 1,
                static_cast<int>(SeasonalProfileFor(lat, s)));

    const double refHeights[] = {0.0, 0.5, 11.0, 20.0, 47.5, 86.0, 99.9, 100.0};
    const double refDensities[][2] = {{7.5, 2.0}, {0.0, 2.0}, {12.0, 1.5}};
    for (double h : refHeights)
        for (const auto& d : refDensities)
            std::fprintf(out, "ref %a %a %a %a %a %a\n", h, d[0], d[1], ReferenceTemperature(h),
                ReferencePressure(h), ReferenceWaterVapourDensity(h, d[0], d[1]));

    if (std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
