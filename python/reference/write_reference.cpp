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
// The atmosphere of a slant case is "ref" (the reference atmosphere,
// 7.5 g/m3, 2 km), "dry" (the reference atmosphere with 0 g/m3) or "table"
// (the user profile written out below as "table h P T rho" lines).

#include <cstdio>
#include <stdexcept>
#include <vector>

#include "model/p676.h"
#include "model/paths.h"
#include "model/pointterms.h"
#include "model/referenceatmosphere.h"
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
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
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
