// The path functions under whatever floating-point environment their caller
// has set up, with any geometry, any frequency and any atmosphere profile.
//
// Each input gives a caller environment, an edition, a few frequencies, a
// slant geometry (elevation, lower and upper height), a profile (the
// reference atmosphere with any surface density and scale height, or a
// small table of rows with any values), and a terrestrial distance.
// Properties (the run aborts when one breaks):
//  1. Each call returns a whole, finite result or throws one of the path
//     errors (argument, trapped ray, layer fault, a profile that is not
//     physical at a layer), a FloatingPointError (terrestrial path); nothing
//     else. No trap fires.
//  2. The caller's environment is the same after each call as before it,
//     and the result (or the kind of error) is the same as in the default
//     environment.
//  3. A slant path's spectrum gives, for every frequency, exactly the loss
//     SlantPath gives for it, bit for bit; so does the reusable layered
//     atmosphere traced at the same elevation (for a ray that leaves upward;
//     one below the horizon is composed of two); asking for the layers
//     changes nothing in the loss. A terrestrial path is the specific
//     attenuation of GaseousAttenuation times the distance, bit for bit.
//  4. The brightness temperatures are finite and not below 0, and their
//     loss is the slant path's to the top of the atmosphere, bit for bit.
//     From space to the Earth, the elevation at the earth station leads back
//     to the one at the space station.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz/callerenv.h"
#include "fuzz/check.h"
#include "model/brightness.h"
#include "model/edition.h"
#include "model/p676.h"
#include "model/paths.h"
#include "model/referenceatmosphere.h"
#include "model/userprofile.h"

using namespace fuzzenv;

namespace {

const double kHeights[] = {0.0, -0.0, 0.001, 0.5, 1.0, 2.0, 5.0, 10.0, 11.0, 20.0, 32.0, 47.0, 51.0, 71.0,
    84.852, 86.0, 91.0, 99.999, 100.0, 100.0001, -1.0, 1e300, -1e300, std::numeric_limits<double>::infinity(),
    std::numeric_limits<double>::quiet_NaN()};
const double kElevations[] = {0.0, -0.0, 1e-9, 0.1, 1.0, 5.0, 10.0, 30.0, 45.0, 89.999, 90.0, 90.0000001,
    -1.0, 180.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), -1e-9,
    -0.5, -2.0, -85.0, -90.0, -90.0000001};

double Pick(FuzzedDataProvider& in, const double* table, std::size_t n)
{
    const std::uint8_t how = in.ConsumeIntegral<std::uint8_t>();
    if (how < 200)
        return table[how % n];
    return ConsumeValue(in);
}

// What a call came to: the kind of error, or the loss's bits.
struct Outcome {
    enum Kind { Result, Argument, Trapped, LayerFault, Profile, Fault, Invalid, NotPhysical } What = Result;
    std::uint64_t Dry = 0, Oxygen = 0, Water = 0, Total = 0, Bending = 0;

    bool operator==(const Outcome&) const = default;
};

Outcome FromLoss(const PathLoss& l, double bending = 0)
{
    FUZZ_REQUIRE(std::isfinite(l.Dry) && std::isfinite(l.Oxygen) && std::isfinite(l.Water)
            && std::isfinite(l.Total) && std::isfinite(bending),
        "a path loss that is not finite: %a %a %a %a, bending %a", l.Dry, l.Oxygen, l.Water, l.Total,
        bending);
    return {Outcome::Result, Bits(l.Dry), Bits(l.Oxygen), Bits(l.Water), Bits(l.Total), Bits(bending)};
}

// What a call gives back, looked at only once the environment is the
// default one again (even a test for finiteness can raise a flag).
struct Raw {
    PathLoss Loss;
    double Bending = 0;
};

// Runs Call in the environment Env (null: the default one) and sorts out
// what it returned or threw; the environment must come back as it was.
template <typename F> Outcome Guarded(const CallerEnv* env, const char* what, F&& call)
{
    Outcome o;
    Raw raw;
    bool other = false;
    std::string otherText;
    if (env)
        Enter(*env);
    const EnvState before = ReadEnv();
    try {
        raw = call();
    } catch (const PathArgumentError&) {
        o.What = Outcome::Argument;
    } catch (const RayTrappedError&) {
        o.What = Outcome::Trapped;
    } catch (const LayerFaultError&) {
        o.What = Outcome::LayerFault;
    } catch (const ProfileError&) {
        o.What = Outcome::Profile;
    } catch (const FloatingPointError&) {
        o.What = Outcome::Fault;
    } catch (const std::invalid_argument&) {
        o.What = Outcome::Invalid;
    } catch (const std::domain_error&) {
        o.What = Outcome::NotPhysical;
    } catch (const std::exception& e) {
        other = true;
        otherText = e.what();
    } catch (...) {
        other = true;
    }
    const EnvState after = ReadEnv();
    Leave();
    FUZZ_REQUIRE(!other, "%s threw something else: %s", what, otherText.c_str());
    FUZZ_REQUIRE(before == after,
        "%s changed the environment: control %#x->%#x flags %#x->%#x mxcsr %#x->%#x", what, before.X87Control,
        after.X87Control, before.X87Flags, after.X87Flags, before.Mxcsr, after.Mxcsr);
    if (o.What == Outcome::Result)
        o = FromLoss(raw.Loss, raw.Bending);
    return o;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const CallerEnv env = ConsumeEnv(in);
    const Edition which = static_cast<Edition>(in.ConsumeIntegralInRange(0, 2));
    std::vector<double> f;
    for (int k = in.ConsumeIntegralInRange(1, 3); k > 0; --k)
        f.push_back(ConsumeValue(in));
    SlantPathGeometry g;
    g.Elevation = Pick(in, kElevations, std::size(kElevations));
    g.LowerHeight = Pick(in, kHeights, std::size(kHeights));
    g.UpperHeight = Pick(in, kHeights, std::size(kHeights));

    std::unique_ptr<AtmosphereProfile> profile;
    if (in.ConsumeBool()) {
        const double rho0 = in.ConsumeBool() ? 7.5 : ConsumeValue(in);
        const double scale = in.ConsumeBool() ? 2.0 : ConsumeValue(in);
        try {
            profile = std::make_unique<ReferenceAtmosphere>(rho0, scale);
        } catch (const std::invalid_argument&) {
            FUZZ_REQUIRE(!(rho0 >= 0) || !(scale > 0) || !std::isfinite(rho0) || !std::isfinite(scale),
                "a reference atmosphere refused rho0 %a, scale %a", rho0, scale);
        }
    } else {
        std::vector<ProfileRow> rows;
        double h = in.ConsumeBool() ? 0.0 : ConsumeValue(in);
        for (int k = in.ConsumeIntegralInRange(0, 6); k > 0; --k) {
            ProfileRow r;
            r.Height = h;
            r.Pressure = in.ConsumeBool() ? 1013.25 * std::exp(-h / 8.0) : ConsumeValue(in);
            r.Temperature = in.ConsumeBool() ? 288.15 - 6.5 * std::min(h, 11.0) : ConsumeValue(in);
            r.WaterVapourDensity = in.ConsumeBool() ? 7.5 * std::exp(-h / 2.0) : ConsumeValue(in);
            rows.push_back(r);
            h += in.ConsumeBool() ? 20.0 : ConsumeValue(in);
        }
        try {
            profile = std::make_unique<UserProfile>(rows);
        } catch (const ProfileError&) {}
    }

    // Slant paths, when there is a profile to run through.
    if (profile) {
        const AtmosphereProfile& p = *profile;
        std::vector<Outcome> single;
        for (double x : f) {
            const auto call = [&] {
                const SlantPathResult r = SlantPath(which, x, g, p);
                return Raw{r.Loss, r.Bending};
            };
            const Outcome clean = Guarded(nullptr, "SlantPath", call);
            FUZZ_REQUIRE(clean.What != Outcome::Fault && clean.What != Outcome::Invalid,
                "SlantPath threw an error of a kind it does not document (%d)", static_cast<int>(clean.What));
            const Outcome hostile = Guarded(&env, "SlantPath", call);
            FUZZ_REQUIRE(hostile == clean,
                "SlantPath at f=%a: the caller's environment changed the outcome (%d/%d)", x,
                static_cast<int>(hostile.What), static_cast<int>(clean.What));
            if (clean.What == Outcome::Result) {
                const Outcome withLayers = Guarded(nullptr, "SlantPath with layers", [&] {
                    const SlantPathResult r = SlantPath(which, x, g, p, true);
                    return Raw{r.Loss, r.Bending};
                });
                FUZZ_REQUIRE(withLayers == clean, "asking for the layers changed the loss at f=%a", x);
            }
            single.push_back(clean);
        }
        // The spectrum: all at once, or the error of the first bad input.
        std::vector<PathLoss> out(f.size());
        const Outcome spectrum = Guarded(&env, "SlantPathSpectrum", [&] {
            const double bending = SlantPathSpectrum(which, g, p, f, out);
            return Raw{out[0], bending};
        });
        bool anyResult = false;
        for (std::size_t k = 0; k < f.size(); ++k) {
            if (spectrum.What == Outcome::Result) {
                Outcome o = FromLoss(out[k], std::bit_cast<double>(spectrum.Bending));
                FUZZ_REQUIRE(
                    o == single[k], "the spectrum's point %zu (f=%a) differs from SlantPath", k, f[k]);
            }
            anyResult = anyResult || single[k].What == Outcome::Result;
        }
        if (spectrum.What != Outcome::Result)
            FUZZ_REQUIRE(std::any_of(single.begin(), single.end(),
                             [](const Outcome& o) { return o.What != Outcome::Result; }),
                "the spectrum failed (%d) where every single path computed", static_cast<int>(spectrum.What));
        (void)anyResult;

        // The reusable atmosphere between the same heights, traced at the
        // same elevation, gives the same losses.
        std::vector<PathLoss> layeredLoss(f.size());
        std::vector<bool> layeredDone(f.size(), !(g.Elevation >= 0.0));
        double layeredBending = 0;
        if (g.Elevation >= 0.0)
            (void)Guarded(&env, "LayeredAtmosphere", [&] {
                const LayeredAtmosphere a(which, p, g.LowerHeight, g.UpperHeight);
                const RayPath ray = a.Trace(g.Elevation);
                layeredBending = ray.Bending;
                for (std::size_t k = 0; k < f.size(); ++k) {
                    if (single[k].What != Outcome::Result)
                        continue;
                    layeredLoss[k] = a.Attenuation(ray, f[k]);
                    layeredDone[k] = true;
                }
                return Raw{};
            });
        for (std::size_t k = 0; k < f.size() && g.Elevation >= 0.0; ++k) {
            if (single[k].What != Outcome::Result)
                continue;
            FUZZ_REQUIRE(
                layeredDone[k], "the layered atmosphere failed at f=%a where SlantPath computed", f[k]);
            FUZZ_REQUIRE(FromLoss(layeredLoss[k], layeredBending) == single[k],
                "the layered atmosphere at f=%a differs from SlantPath", f[k]);
        }

        // Brightness temperatures from the lower height to the top.
        for (double x : f) {
            const auto call = [&] {
                const BrightnessTemperatures b
                    = BrightnessTemperature(which, x, g.Elevation, g.LowerHeight, p);
                return Raw{PathLoss{b.Downwelling, b.Upwelling, b.SkyNoise, b.Loss.Total}, 0.0};
            };
            const Outcome clean = Guarded(nullptr, "BrightnessTemperature", call);
            FUZZ_REQUIRE(clean.What != Outcome::Fault && clean.What != Outcome::Invalid,
                "BrightnessTemperature threw an error of a kind it does not document (%d)",
                static_cast<int>(clean.What));
            const Outcome hostile = Guarded(&env, "BrightnessTemperature", call);
            FUZZ_REQUIRE(hostile == clean,
                "BrightnessTemperature at f=%a: the caller's environment changed the outcome", x);
            if (clean.What == Outcome::Result) {
                const double down = std::bit_cast<double>(clean.Dry),
                             up = std::bit_cast<double>(clean.Oxygen),
                             sky = std::bit_cast<double>(clean.Water);
                FUZZ_REQUIRE(down >= 0.0 && up >= 0.0 && sky >= 0.0,
                    "a brightness temperature below 0 K: %a %a %a", down, up, sky);
                const Outcome path = Guarded(nullptr, "SlantPath to the top", [&] {
                    return Raw{SlantPath(which, x, {g.Elevation, g.LowerHeight, 100.0}, p).Loss, 0.0};
                });
                FUZZ_REQUIRE(path.What == Outcome::Result && path.Total == clean.Total,
                    "the brightness temperature's loss at f=%a is not the slant path's", x);
            }
        }

        // From space to the Earth and back.
        const SpaceEarthGeometry down{g.Elevation, g.LowerHeight, g.UpperHeight};
        double earth = 0, back = 0;
        const Outcome there = Guarded(&env, "EarthElevationFromSpace", [&] {
            earth = EarthElevationFromSpace(which, down, p);
            return Raw{};
        });
        FUZZ_REQUIRE(there.What != Outcome::Fault && there.What != Outcome::Invalid,
            "EarthElevationFromSpace threw an error of a kind it does not document (%d)",
            static_cast<int>(there.What));
        if (there.What == Outcome::Result) {
            FUZZ_REQUIRE(earth >= 0.0 && earth <= 90.0, "an earth elevation of %a degrees", earth);
            const Outcome again = Guarded(&env, "SpaceElevationFromEarth", [&] {
                back = SpaceElevationFromEarth(which, earth, down.EarthHeight, down.SpaceHeight, p);
                return Raw{};
            });
            FUZZ_REQUIRE(again.What == Outcome::Result || again.What == Outcome::Trapped,
                "SpaceElevationFromEarth failed (%d) on the elevation EarthElevationFromSpace gave",
                static_cast<int>(again.What));
            FUZZ_REQUIRE(again.What != Outcome::Result || down.SpaceElevation > -0.01
                    || std::abs(back - down.SpaceElevation) <= 1e-6,
                "from space at %a degrees to the Earth and back gives %a", down.SpaceElevation, back);
        }
    }

    // A terrestrial path: the point model times the distance.
    const double P = ConsumeValue(in), t = ConsumeValue(in), rho = ConsumeValue(in), d = ConsumeValue(in);
    for (double x : f) {
        const auto call = [&] { return Raw{TerrestrialPath(which, x, P, t, rho, d), 0.0}; };
        const Outcome clean = Guarded(nullptr, "TerrestrialPath", call);
        const Outcome hostile = Guarded(&env, "TerrestrialPath", call);
        FUZZ_REQUIRE(hostile == clean, "TerrestrialPath: the caller's environment changed the outcome");
        if (clean.What == Outcome::Result) {
            double dry, oxygen, water;
            const double total = GaseousAttenuation(which, x, P, t, rho, dry, oxygen, water);
            const Outcome expected = FromLoss(PathLoss{dry * d, oxygen * d, water * d, total * d});
            FUZZ_REQUIRE(clean == expected,
                "TerrestrialPath at f=%a, d=%a is not the specific attenuation times d", x, d);
        }
    }
    return 0;
}
