// quorvane._core: the compiled floor of the Python package. It converts
// arguments, runs the loops of batch.cpp with the interpreter's lock
// released, and hands back arrays and outcome codes; broadcasting, result
// types and exceptions are the Python layer's (quorvane/__init__.py).

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "batch.h"
#include "model/annex2.h"
#include "model/brightness.h"
#include "model/dispersion.h"
#include "model/edition.h"
#include "model/fpfault.h"
#include "model/p2145.h"
#include "model/p676.h"
#include "model/paths.h"
#include "model/pointterms.h"
#include "model/referenceatmosphere.h"
#include "model/seasonalatmosphere.h"
#include "model/slantgeometry.h"
#include "model/userprofile.h"
#include "model/version.h"

namespace py = pybind11;
using namespace qv::python;

namespace {

// Arrays as the loops read them: float64, C order (a copy when the caller's
// array is neither).
using Doubles = py::array_t<double, py::array::c_style | py::array::forcecast>;
using Codes = py::array_t<std::uint8_t, py::array::c_style>;

// Turns the caller's edition number into the model's enumerator. A number that EditionFromNumber
// refuses, such as 8, ends the call with py::value_error, which pybind11 raises in Python as
// ValueError. Functions that loop over arrays call this before the loop, so a wrong edition stops
// the whole call instead of marking elements.
Edition EditionOf(int number)
{
    const std::optional<Edition> e = EditionFromNumber(number);
    if (!e)
        throw py::value_error(
            "edition: " + std::to_string(number) + " is not an edition (9, 10 or 11 to 13)");
    return *e;
}

// Counts the elements over all dimensions: a (2, 3) array gives 6, a zero-dimensional one gives 1.
// The cast takes pybind11's signed size to the unsigned type of the loop counters.
std::size_t SizeOf(const py::array& a)
{
    return static_cast<std::size_t>(a.size());
}

// Compares element counts, not shapes, so a (2, 3) array passes beside a (6,) one; the loops read
// their inputs flat, in C order. It has to run before a loop starts, because the loops index the
// bare data pointers up to n - 1 without a bounds test.
void RequireSize(const py::array& a, std::size_t n, const char* what)
{
    if (SizeOf(a) != n)
        throw py::value_error(std::string(what) + ": wrong length");
}

// Turns the first failure into None or a plain tuple for the Python layer. It creates Python
// objects, so it must be called with the interpreter's lock held, after the unlocked loop has
// ended.
py::object FailureObject(const FirstFailure& f)
{
    // Index 0 is a real failure, of the first element; a negative index alone means that nothing
    // failed.
    if (f.Index < 0)
        return py::none();
    // The fields travel by position, so this order is a contract with whoever unpacks the tuple.
    return py::make_tuple(
        f.Index, static_cast<int>(f.What), f.Message, f.Argument, f.Layer, f.Height, f.Limit);
}

// The model's path and profile errors, as the Python layer's exceptions.
[[noreturn]] void RaiseModelError(int what, const std::string& message, const std::string& argument = {},
    int layer = 0, double height = 0, double limit = 0)
{
    // The exception object is built by the Python function from_model, so the choice of class
    // stays in Python. These are calls into the interpreter and need its lock; if the import or
    // the call fails, pybind11 throws that error instead.
    py::object make = py::module_::import("quorvane._errors").attr("from_model");
    py::object e = make(what, message, argument, layer, height, py::none(), 1, limit);
    // The object's own type is passed as the exception type, because from_model decides which
    // class it returns. The error must be set before the next line: error_already_set takes over
    // the interpreter's pending error when it is constructed.
    PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(e.ptr())), e.ptr());
    throw py::error_already_set();
}

// Runs f and turns the model's C++ exceptions into Python ones, for calls that raise instead of
// returning codes. Handlers are tried from top to bottom, so an exception type must stand above
// any base class of its own. An f that releases the interpreter's lock must do so inside itself:
// unwinding then takes the lock back before a handler touches Python. Exceptions not listed pass
// through to pybind11.
template <class F> auto Translated(F&& f) -> decltype(f())
{
    try {
        return f();
    } catch (const RayMeetsEarthError& e) {
        // Layer and height are passed as 0 because this failure has neither; what it does carry is
        // the model's limit elevation, the last argument.
        RaiseModelError(static_cast<int>(Outcome::RayMeetsEarth), e.what(), PathArgumentName(e.Argument()), 0,
            0, e.LimitElevation());
    } catch (const RayMissesEarthError& e) {
        RaiseModelError(static_cast<int>(Outcome::RayMissesEarth), e.what(), PathArgumentName(e.Argument()),
            0, 0, e.LimitElevation());
    } catch (const PathArgumentError& e) {
        RaiseModelError(static_cast<int>(Outcome::BadArgument), e.what(), PathArgumentName(e.Argument()));
    } catch (const RayTrappedError& e) {
        RaiseModelError(static_cast<int>(Outcome::RayTrapped), e.what(), {}, e.Layer(), e.Height());
    } catch (const LayerFaultError& e) {
        // The fault converts straight to the code since the first three Outcome failures have the
        // values of FloatingPointFault. Layer and height go along here, which the plain
        // floating-point fault below does not have.
        RaiseModelError(static_cast<int>(e.Fault()), e.what(), {}, e.Layer(), e.Height());
    } catch (const FloatingPointError& e) {
        RaiseModelError(static_cast<int>(e.Fault()), e.what());
    } catch (const ProfileError& e) {
        // A profile error has its own Python class, built from the row and the reason, so it
        // bypasses from_model and its outcome codes. The class itself is given to PyErr_SetObject
        // together with the finished instance.
        py::object make = py::module_::import("quorvane._errors").attr("ProfileError");
        py::object err = make(e.Row(), e.Reason());
        PyErr_SetObject(make.ptr(), err.ptr());
        throw py::error_already_set();
    } catch (const std::domain_error& e) {
        // Inside Translated the standard domain and range errors are put down to the atmosphere.
        // The element-wise functions further down treat std::out_of_range differently: there the
        // height is the caller's input, and the element gets BadArgument.
        RaiseModelError(static_cast<int>(Outcome::BadAtmosphere), e.what());
    } catch (const std::out_of_range& e) {
        RaiseModelError(static_cast<int>(Outcome::BadAtmosphere), e.what());
    }
}

// Allocates a result with the plane number as a new leading dimension: 4 planes over a (2, 3)
// input give (4, 2, 3), and plane k begins at flat index 6k. The memory is not cleared, so a value
// has meaning only once a loop has written it.
py::array_t<double> Planes(std::size_t planes, const std::vector<py::ssize_t>& shape)
{
    std::vector<py::ssize_t> s{static_cast<py::ssize_t>(planes)};
    s.insert(s.end(), shape.begin(), shape.end());
    return py::array_t<double>(s);
}

std::vector<py::ssize_t> ShapeOf(const py::array& a)
{
    // Two pointers in braces select the vector's iterator-range constructor, because pointers do
    // not convert to the element type. A zero-dimensional array gives an empty shape, and Planes
    // then returns a one-dimensional array.
    return {a.shape(), a.shape() + a.ndim()};
}

// A profile the Python layer holds: the reference atmosphere or a user's
// table, shared with every layered atmosphere built from it.
struct Profile {
    // Shared and const: Python may drop its Profile while a loop still holds the model, and
    // several threads can read it with no thread able to change it through this pointer.
    std::shared_ptr<const AtmosphereProfile> Model;
};

// A layered atmosphere as Python holds it. Copies of the wrapper share one const model, so
// returning it by value does not rebuild the layers.
struct Layered {
    std::shared_ptr<const LayeredAtmosphere> Model;
};

// One traced ray, held by value. The wrapper does not record which Layered traced it, so the
// caller has to hand the ray back together with the right atmosphere.
struct Ray {
    RayPath Model;
};

// Copies the values into an array that owns its memory, so the array stays valid after the model
// or the local object behind the span is gone. Writing to it from Python leaves the model
// untouched. An empty span gives an array of length 0.
py::array_t<double> Copy(std::span<const double> v)
{
    py::array_t<double> a(static_cast<py::ssize_t>(v.size()));
    std::copy(v.begin(), v.end(), a.mutable_data());
    return a;
}

// Lays the spectral lines out as a (lines, 7) table in the column order F0, C1 to C6. The columns
// have no names, so their order is part of the interface.
py::array_t<double> LineTable(std::span<const SpectralLine> rows)
{
    py::array_t<double> a({static_cast<py::ssize_t>(rows.size()), py::ssize_t{7}});
    auto m = a.mutable_unchecked<2>();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const SpectralLine& l = rows[i];
        const double v[7] = {l.F0, l.C1, l.C2, l.C3, l.C4, l.C5, l.C6};
        for (py::ssize_t c = 0; c < 7; ++c)
            m(static_cast<py::ssize_t>(i), c) = v[c];
    }
    return a;
}

// Lays the layers out as one row of 18 columns each, read by position from Python. With no layers
// the result has shape (0, 18), so the column count holds for a path without a descent as well.
py::array_t<double> LayerRows(const std::vector<SlantLayer>& layers)
{
    constexpr py::ssize_t kColumns = 18;
    py::array_t<double> a({static_cast<py::ssize_t>(layers.size()), kColumns});
    auto m = a.mutable_unchecked<2>();
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const SlantLayer& l = layers[i];
        // The index is converted explicitly because braces refuse an implicit narrowing from an
        // integer to double. Keep the list and kColumns in step: one value too many does not
        // compile, but one too few compiles and leaves the last column 0.
        const double v[kColumns] = {double(l.Index), l.Thickness, l.Radius, l.Bottom, l.Middle, l.Pressure,
            l.Temperature, l.WaterVapourDensity, l.DryPressure, l.VapourPressure, l.RefractiveIndex, l.Entry,
            l.Exit, l.Length, l.GammaDry, l.GammaOxygen, l.GammaWater, l.Gamma};
        for (py::ssize_t c = 0; c < kColumns; ++c)
            m(static_cast<py::ssize_t>(i), c) = v[c];
    }
    return a;
}

// The argument of a P.2145 error by the name the Python layer gives it.
const char* P2145ArgumentName(P2145Argument which)
{
    // There is no default label, so a compiler can warn when an enumerator is added without a name
    // here. The return after the switch serves values outside the enumerators.
    switch (which) {
    case P2145Argument::Latitude: return "latitude";
    case P2145Argument::Longitude: return "longitude";
    case P2145Argument::Height: return "height";
    case P2145Argument::Month: return "month";
    case P2145Argument::Probability: return "probability";
    }
    return "";
}

// A coefficient or map file that does not read, as quorvane.DataFileError
// (which pickles with its file and line).
[[noreturn]] void RaiseDataFileError(const DataFileError& e)
{
    // Like the profile error, this one is built from its Python class and set as the pending error
    // before error_already_set takes it over. The interpreter's lock must be held, so a loop that
    // runs without it has to unwind first.
    py::object make = py::module_::import("quorvane._errors").attr("DataFileError");
    py::object err = make(e.what(), e.File().string(), e.Line());
    PyErr_SetObject(make.ptr(), err.ptr());
    throw py::error_already_set();
}

// An element-wise loop over n elements of Annex 2 or P.2145, with the
// interpreter's lock released: each writes `planes` values (plane k at
// k * n + i). An input outside the method marks its element; a file that
// does not read ends the whole call, since no element could use it.
template <class F>
py::tuple Elementwise(std::size_t planes, const py::array& like, std::size_t n, F&& element)
{
    // The results take the shape of `like`, with the planes in front, while element writes flat.
    // For 2 planes and n = 3, element 1 goes to o[1] and o[3 + 1] = o[4].
    py::array_t<double> out = Planes(planes, ShapeOf(like));
    Codes status(ShapeOf(like));
    FirstFailure first;
    double* o = out.mutable_data();
    std::uint8_t* s = status.mutable_data();
    try {
        // The release lives inside the outer try block on purpose. When a DataFileError leaves the
        // loop, the destructor takes the lock back before the outer handler runs, and that handler
        // calls into Python.
        py::gil_scoped_release unlocked;
        // Marks a failed element and remembers the first one. The loop is sequential and
        // ascending, so the first call has the lowest index. It runs without the lock and so
        // stores plain C++ values; the message is copied into a std::string because the text
        // belongs to an exception that is about to be destroyed.
        auto note = [&](std::size_t i, Outcome what, const char* message, std::string argument) {
            s[i] = static_cast<std::uint8_t>(what);
            if (first.Index < 0)
                first = {static_cast<std::ptrdiff_t>(i), what, message, std::move(argument)};
        };
        for (std::size_t i = 0; i < n; ++i) {
            try {
                element(i, o);
                // Reached only when element returned normally. After a throw, the handler writes
                // the code instead, and whatever the output planes hold for this element is not a
                // result.
                s[i] = 0;
            } catch (const Annex2ArgumentError& e) {
                note(i, Outcome::BadArgument, e.what(), Annex2ArgumentName(e.Argument()));
            } catch (const P2145ArgumentError& e) {
                note(i, Outcome::BadArgument, e.what(), P2145ArgumentName(e.Argument()));
            } catch (const FloatingPointError& e) {
                // A floating-point fault blames no argument, so the argument name stays empty and
                // the code alone tells which fault it was.
                note(i, static_cast<Outcome>(static_cast<std::uint8_t>(e.Fault())), e.what(), {});
            }
        }
    } catch (const DataFileError& e) {
        // One unreadable file discards the arrays allocated above and raises, where the other
        // errors cost a single element.
        RaiseDataFileError(e);
    }
    // The lock is held again here, which the tuple and FailureObject need.
    return py::make_tuple(out, status, FailureObject(first));
}

// Applies RequireSize to several arrays in the order given, so the first mismatch is the one
// reported. It takes pointers to the caller's own parameters, which avoids copying the array
// handles and stays valid for the duration of the call.
void RequireSizes(std::initializer_list<const py::array*> arrays, std::size_t n)
{
    for (const py::array* x : arrays)
        RequireSize(*x, n, "Annex 2 input");
}

// Checks the range before the cast, since static_cast would accept an integer that names no
// quantity. The accepted numbers are 0 to 3; 4 or -1 raises ValueError.
P2145Quantity QuantityOf(int which)
{
    if (which < 0 || which > 3)
        throw py::value_error("quantity: " + std::to_string(which) + " is not a P.2145 quantity");
    return static_cast<P2145Quantity>(which);
}

} // namespace

PYBIND11_MODULE(_core, m)
{
    m.doc() = "The compiled core of quorvane (use the functions of the quorvane package).";
    m.attr("version") = QuorvaneVersion();

    m.def("edition_name", [](int number) { return std::string(EditionName(EditionOf(number))); });
    // Returns the number of the enumerator that the given number leads to. There are three
    // enumerators for the wider range EditionOf accepts, so the result can differ from the
    // argument.
    m.def("edition_number", [](int number) {
        switch (EditionOf(number)) {
        case Edition::P676_9: return 9;
        case Edition::P676_10: return 10;
        case Edition::P676_13: return 13;
        }
        return 0;
    });
    // The code is cast without a check, so callers pass a floating-point fault code, 1 to 3, as
    // returned by the point functions or found in a status array.
    m.def("fault_message",
        [](int code) { return std::string(FaultMessage(static_cast<FloatingPointFault>(code))); });
    m.def("line_tables", [](int edition) {
        const EditionTables t = LineTablesOf(EditionOf(edition));
        return py::make_tuple(LineTable(t.Oxygen), LineTable(t.WaterVapour));
    });

    // One point: the four losses and the fault code (0 when none).
    m.def("point", [](int edition, double f, double P, double t, double rho) {
        // A fault comes back as a code and does not raise. When GaseousAttenuation throws, the
        // assignment to total does not happen and it stays 0. An invalid edition is different:
        // EditionOf throws py::value_error, which the handler below does not catch, so it reaches
        // Python.
        double dry = 0, oxygen = 0, water = 0, total = 0;
        int code = 0;
        try {
            total = GaseousAttenuation(EditionOf(edition), f, P, t, rho, dry, oxygen, water);
        } catch (const FloatingPointError& e) {
            code = static_cast<int>(e.Fault());
        }
        return py::make_tuple(dry, oxygen, water, total, code);
    });

    // One point's phase dispersion: the four parts (deg/km) and the fault
    // code (0 when none).
    m.def("dispersion_point", [](int edition, double f, double P, double t, double rho) {
        // d is assigned only if the model call returns; with a nonzero code the four parts are not
        // a result.
        PhaseDispersion d;
        int code = 0;
        try {
            d = SpecificPhaseDispersion(EditionOf(edition), f, P, t, rho);
        } catch (const FloatingPointError& e) {
            code = static_cast<int>(e.Fault());
        }
        return py::make_tuple(d.Dry, d.Oxygen, d.Water, d.Total, code);
    });

    // As attenuation_rows, for the phase dispersion.
    m.def("dispersion_rows", [](int edition, Doubles f, Doubles P, Doubles t, Doubles rho, unsigned threads) {
        // The edition, the dimensions and the lengths are checked first, while the lock is held,
        // so a mistake in the call raises before the output is allocated.
        const Edition which = EditionOf(edition);
        if (f.ndim() != 2)
            throw py::value_error("frequency rows must be two-dimensional");
        const auto rows = static_cast<std::size_t>(f.shape(0));
        const auto columns = static_cast<std::size_t>(f.shape(1));
        RequireSize(P, rows, "pressure");
        RequireSize(t, rows, "temperature");
        RequireSize(rho, rows, "water_vapour_density");
        py::array_t<double> out = Planes(4, ShapeOf(f));
        Codes status(ShapeOf(f));
        {
            double* o = out.mutable_data();
            std::uint8_t* s = status.mutable_data();
            // The lock is released for this block alone. It is taken back at the closing brace,
            // before the tuple is built.
            py::gil_scoped_release unlocked;
            PhaseDispersionRows(
                which, f.data(), P.data(), t.data(), rho.data(), rows, columns, o, s, threads);
        }
        return py::make_tuple(out, status);
    });

    // Rows of frequencies at one atmosphere each: f is (G, M), the
    // atmosphere (G,). Returns the four planes (4, G, M) and the fault codes.
    m.def(
        "attenuation_rows", [](int edition, Doubles f, Doubles P, Doubles t, Doubles rho, unsigned threads) {
            const Edition which = EditionOf(edition);
            if (f.ndim() != 2)
                throw py::value_error("frequency rows must be two-dimensional");
            // One atmosphere belongs to a whole row, so P, t and rho have `rows` values and not
            // rows * columns. With f of shape (2, 3), row 1 column 2 is flat element 1 * 3 + 2 =
            // 5, and its total, plane 3, lies at 3 * 6 + 5 = 23.
            const auto rows = static_cast<std::size_t>(f.shape(0));
            const auto columns = static_cast<std::size_t>(f.shape(1));
            RequireSize(P, rows, "pressure");
            RequireSize(t, rows, "temperature");
            RequireSize(rho, rows, "water_vapour_density");
            py::array_t<double> out = Planes(4, ShapeOf(f));
            Codes status(ShapeOf(f));
            {
                double* o = out.mutable_data();
                std::uint8_t* s = status.mutable_data();
                py::gil_scoped_release unlocked;
                // No first failure is returned from the row functions; the fault codes in status
                // are the whole report, one per element.
                SpecificAttenuationRows(
                    which, f.data(), P.data(), t.data(), rho.data(), rows, columns, o, s, threads);
            }
            return py::make_tuple(out, status);
        });

    // One point's intermediate terms, element-wise over flat inputs: six
    // planes (p, e, d, N''D, N''Ox, N''W), the lines' S and F as (N, 44) and
    // (N, 35), the fault codes.
    m.def("point_terms", [](int edition, Doubles f, Doubles P, Doubles t, Doubles rho) {
        const Edition which = EditionOf(edition);
        const std::size_t n = SizeOf(f);
        for (const py::array* a : {&P, &t, &rho})
            RequireSize(*a, n, "point input");
        // The results are shaped by the number of points, not by the shape of f, so an input of
        // another shape comes back flat.
        const auto rows = static_cast<py::ssize_t>(n);
        py::array_t<double> planes({py::ssize_t{6}, rows});
        // The sizes 44 and 35 appear again in the loop bounds and the index arithmetic below. They
        // must change together and match the model's OxygenLines and WaterLines, or the loops
        // would read and write the wrong places.
        py::array_t<double> oxS({rows, py::ssize_t{44}}), oxF({rows, py::ssize_t{44}});
        py::array_t<double> wvS({rows, py::ssize_t{35}}), wvF({rows, py::ssize_t{35}});
        Codes status(std::vector<py::ssize_t>{rows});
        {
            double* o = planes.mutable_data();
            double *os = oxS.mutable_data(), *of = oxF.mutable_data();
            double *ws = wvS.mutable_data(), *wf = wvF.mutable_data();
            std::uint8_t* st = status.mutable_data();
            py::gil_scoped_release unlocked;
            for (std::size_t i = 0; i < n; ++i) {
                try {
                    // The terms are computed into a local before anything is stored, so a fault
                    // leaves this point's entries in all the arrays unwritten and sets just its
                    // code.
                    const PointTerms r
                        = AttenuationTerms(which, f.data()[i], P.data()[i], t.data()[i], rho.data()[i]);
                    const double v[6]
                        = {r.DryPressure, r.VapourPressure, r.DebyeWidth, r.Continuum, r.Oxygen, r.Water};
                    for (std::size_t k = 0; k < 6; ++k)
                        o[k * n + i] = v[k];
                    for (std::size_t l = 0; l < 44; ++l) {
                        os[i * 44 + l] = r.OxygenLines[l].Strength;
                        of[i * 44 + l] = r.OxygenLines[l].Shape;
                    }
                    for (std::size_t l = 0; l < 35; ++l) {
                        ws[i * 35 + l] = r.WaterLines[l].Strength;
                        wf[i * 35 + l] = r.WaterLines[l].Shape;
                    }
                    st[i] = 0;
                } catch (const FloatingPointError& e) {
                    st[i] = static_cast<std::uint8_t>(e.Fault());
                }
            }
        }
        return py::make_tuple(planes, oxS, oxF, wvS, wvF, status);
    });

    m.def("terrestrial",
        [](int edition, Doubles f, Doubles P, Doubles t, Doubles rho, Doubles d, unsigned threads) {
            const Edition which = EditionOf(edition);
            const std::size_t n = SizeOf(f);
            // The distance d is an element-wise input like the atmosphere: one value per
            // frequency, not one for the whole call.
            for (const py::array* a : {&P, &t, &rho, &d})
                RequireSize(*a, n, "terrestrial path input");
            py::array_t<double> out = Planes(4, ShapeOf(f));
            Codes status(ShapeOf(f));
            // Declared outside the unlocked block because it is filled without the lock and turned
            // into Python objects after the lock is back. FirstFailure itself holds plain C++
            // values, so assigning it unlocked is allowed.
            FirstFailure first;
            {
                double* o = out.mutable_data();
                std::uint8_t* s = status.mutable_data();
                py::gil_scoped_release unlocked;
                first = TerrestrialPaths(
                    which, f.data(), P.data(), t.data(), rho.data(), d.data(), n, o, s, threads);
            }
            return py::make_tuple(out, status, FailureObject(first));
        });

    // There is no edition argument here, in line with DryAirContinua. The inputs are the dry
    // pressure p and the vapour pressure e separately, not the total pressure and density that the
    // other point functions take.
    m.def("continuum", [](Doubles f, Doubles p, Doubles e, Doubles t, unsigned threads) {
        const std::size_t n = SizeOf(f);
        for (const py::array* a : {&p, &e, &t})
            RequireSize(*a, n, "continuum input");
        // A single quantity needs no plane dimension, so the result has exactly the shape of f.
        py::array_t<double> out(ShapeOf(f));
        Codes status(ShapeOf(f));
        FirstFailure first;
        {
            double* o = out.mutable_data();
            std::uint8_t* s = status.mutable_data();
            py::gil_scoped_release unlocked;
            first = DryAirContinua(f.data(), p.data(), e.data(), t.data(), n, o, s, threads);
        }
        return py::make_tuple(out, status, FailureObject(first));
    });

    // No constructor is bound, so Python obtains a Profile from reference_profile, user_profile or
    // seasonal_profile, which all fill Model. The lambdas rely on that and dereference it without
    // a null test.
    py::class_<Profile>(m, "Profile")
        .def_property_readonly("bottom", [](const Profile& p) { return p.Model->Bottom(); })
        .def_property_readonly("top", [](const Profile& p) { return p.Model->Top(); })
        // The atmosphere at each height: (temperature K, pressure hPa,
        // density g/m3, code, failure).
        .def("at", [](const Profile& p, Doubles h) {
            // This loop keeps the interpreter's lock and runs on the calling thread. A height the
            // profile does not cover marks its own element and the loop goes on, so one bad height
            // does not lose the others.
            const std::size_t n = SizeOf(h);
            py::array_t<double> out = Planes(3, ShapeOf(h));
            Codes status(ShapeOf(h));
            FirstFailure first;
            double* o = out.mutable_data();
            std::uint8_t* s = status.mutable_data();
            for (std::size_t i = 0; i < n; ++i) {
                try {
                    const AtmosphereState a = p.Model->At(h.data()[i]);
                    // Plane k starts at k * n: with n = 4, height 1 has its temperature at 1, its
                    // pressure at 5 and its density at 9.
                    o[i] = a.Temperature;
                    o[n + i] = a.Pressure;
                    o[2 * n + i] = a.WaterVapourDensity;
                    s[i] = 0;
                } catch (const std::out_of_range& e) {
                    s[i] = static_cast<std::uint8_t>(Outcome::BadArgument);
                    if (first.Index < 0)
                        first = {static_cast<std::ptrdiff_t>(i), Outcome::BadArgument, e.what(), "height"};
                }
            }
            return py::make_tuple(out, status, FailureObject(first));
        });

    m.def("reference_profile", [](double density, double scale) {
        try {
            // The concrete atmosphere is stored behind the common base pointer, so the slant,
            // space-to-Earth and brightness functions treat it exactly like a user's table.
            return Profile{std::make_shared<ReferenceAtmosphere>(density, scale)};
        } catch (const std::invalid_argument& e) {
            throw py::value_error(e.what());
        }
    });
    m.def("user_profile", [](Doubles h, Doubles P, Doubles T, Doubles rho) {
        const std::size_t n = SizeOf(h);
        RequireSize(P, n, "pressure");
        RequireSize(T, n, "temperature");
        RequireSize(rho, n, "water_vapour_density");
        // The separate columns are gathered into rows because UserProfile takes them that way. The
        // braces fill the fields by position: height, pressure, temperature, density.
        std::vector<ProfileRow> rows(n);
        for (std::size_t i = 0; i < n; ++i)
            rows[i] = {h.data()[i], P.data()[i], T.data()[i], rho.data()[i]};
        // Construction runs inside Translated, so a table the model refuses reaches Python as
        // ProfileError with its row and reason. The rows are moved, not copied, and are not used
        // afterwards.
        return Translated([&] { return Profile{std::make_shared<UserProfile>(std::move(rows))}; });
    });
    m.def("read_profile_csv", [](const std::string& text) {
        // The argument is the CSV text itself, not a file name; no file is opened here.
        std::istringstream in(text);
        return Translated([&] {
            // The reader returns a complete UserProfile, so text that cannot form a profile raises
            // here. What goes back is a table of four columns in the argument order of
            // user_profile. The reference to the rows points into p, which therefore has to
            // outlive the copying.
            UserProfile p = ReadProfileCsv(in);
            const std::vector<ProfileRow>& rows = p.Rows();
            py::array_t<double> a({static_cast<py::ssize_t>(rows.size()), py::ssize_t{4}});
            auto v = a.mutable_unchecked<2>();
            for (std::size_t i = 0; i < rows.size(); ++i) {
                const auto k = static_cast<py::ssize_t>(i);
                v(k, 0) = rows[i].Height;
                v(k, 1) = rows[i].Pressure;
                v(k, 2) = rows[i].Temperature;
                v(k, 3) = rows[i].WaterVapourDensity;
            }
            return a;
        });
    });

    // Element-wise functions of the reference atmosphere: 0 temperature,
    // 1 pressure, 2 water-vapour density.
    m.def("reference", [](int which, Doubles h, Doubles density, Doubles scale) {
        const std::size_t n = SizeOf(h);
        // Density and scale must have n values even for temperature and pressure, which do not
        // read them.
        RequireSize(density, n, "surface_density");
        RequireSize(scale, n, "scale_height");
        py::array_t<double> out(ShapeOf(h));
        Codes status(ShapeOf(h));
        FirstFailure first;
        double* o = out.mutable_data();
        std::uint8_t* s = status.mutable_data();
        for (std::size_t i = 0; i < n; ++i) {
            try {
                const double x = h.data()[i];
                // Selectors other than 0 and 1 fall through to the water-vapour density; the
                // number is not checked.
                o[i] = which == 0 ? ReferenceTemperature(x)
                    : which == 1  ? ReferencePressure(x)
                                  : ReferenceWaterVapourDensity(x, density.data()[i], scale.data()[i]);
                s[i] = 0;
            } catch (const std::out_of_range& e) {
                s[i] = static_cast<std::uint8_t>(Outcome::BadArgument);
                if (first.Index < 0)
                    first = {static_cast<std::ptrdiff_t>(i), Outcome::BadArgument, e.what(), "height"};
            } catch (const std::invalid_argument& e) {
                // The exception does not say which input was refused, so the name is derived from
                // the data: a density of -1 is reported as surface_density, while a density of 7.5
                // leaves scale_height as the one to blame.
                s[i] = static_cast<std::uint8_t>(Outcome::BadArgument);
                if (first.Index < 0)
                    first = {static_cast<std::ptrdiff_t>(i), Outcome::BadArgument, e.what(),
                        density.data()[i] < 0 ? "surface_density" : "scale_height"};
            }
        }
        return py::make_tuple(out, status, FailureObject(first));
    });

    // The inline formulas of the path model, element-wise: 0 the vapour
    // pressure (rho, T), 1 the refractive index (p, e, T).
    m.def("formula", [](int which, Doubles a, Doubles b, Doubles c) {
        // This function returns values with no status codes. The third array is checked only in
        // the branch that reads it, so for the vapour pressure c may have any length.
        const std::size_t n = SizeOf(a);
        RequireSize(b, n, "second argument");
        py::array_t<double> out(ShapeOf(a));
        double* o = out.mutable_data();
        if (which == 0) {
            for (std::size_t i = 0; i < n; ++i)
                o[i] = VapourPressure(a.data()[i], b.data()[i]);
        } else {
            RequireSize(c, n, "third argument");
            for (std::size_t i = 0; i < n; ++i)
                o[i] = RefractiveIndex(a.data()[i], b.data()[i], c.data()[i]);
        }
        return out;
    });

    m.def("path_layers", [](double lower, double upper) {
        // The condition is written as a negated conjunction so that a NaN height is refused too:
        // every comparison with NaN is false, and the negation makes that an error. Equal heights,
        // such as 5 and 5, are refused because a path needs some thickness.
        if (!(lower >= 0.0 && lower < upper && upper <= 100.0))
            throw py::value_error("the heights must satisfy 0 <= lower_height < upper_height <= 100 km");
        const PathLayers l = LayersForPath(lower, upper);
        // The layer data belong to the local l, so they are copied out before it goes out of
        // scope.
        return py::make_tuple(l.FirstIndex, Copy(l.Thickness), Copy(l.Bottom));
    });

    // Slant paths of N elements (flat arrays), through profiles[index[i]]
    // (index None: profiles[0]). Returns (5, N) planes, the codes and the
    // first failure.
    m.def("slant",
        [](int edition, Doubles f, Doubles elevation, Doubles lower, Doubles upper,
            std::optional<py::array_t<std::int64_t, py::array::c_style | py::array::forcecast>> index,
            const std::vector<Profile>& profiles, unsigned threads) {
            const Edition which = EditionOf(edition);
            const std::size_t n = SizeOf(f);
            for (const py::array* a : {&elevation, &lower, &upper})
                RequireSize(*a, n, "slant path input");
            // An empty list has to be refused here, since without an index every element goes
            // through profile 0.
            if (profiles.empty())
                throw py::value_error("no atmosphere profile");
            // The vector holds its own shared pointers, so the models stay alive through the
            // unlocked loop whatever happens to the Python objects meanwhile.
            std::vector<std::shared_ptr<const AtmosphereProfile>> models;
            for (const Profile& p : profiles)
                models.push_back(p.Model);
            // A null pointer is how SlantPaths is told that all elements use profile 0, so an
            // omitted index needs no array of zeros.
            const std::int64_t* idx = nullptr;
            if (index) {
                RequireSize(*index, n, "profile index");
                idx = index->data();
                // Every index is checked before the lock is released and before the output exists.
                // With two profiles 0 and 1 pass, while 2 or -1 ends the whole call with
                // ValueError; it is a mistake in the call, not an element that failed.
                for (std::size_t i = 0; i < n; ++i)
                    if (idx[i] < 0 || static_cast<std::size_t>(idx[i]) >= models.size())
                        throw py::value_error("profile index out of range");
            }
            py::array_t<double> out = Planes(kSlantPlanes, ShapeOf(f));
            Codes status(ShapeOf(f));
            FirstFailure first;
            {
                double* o = out.mutable_data();
                std::uint8_t* s = status.mutable_data();
                py::gil_scoped_release unlocked;
                first = SlantPaths(which, f.data(), elevation.data(), lower.data(), upper.data(), idx, models,
                    n, o, s, threads);
            }
            return py::make_tuple(out, status, FailureObject(first));
        });

    // One slant path of scalars: (dry, oxygen, water, total, bending, excess
    // length, lowest height, arrival elevation, code, failure), without the
    // arrays of the general call.
    m.def("slant_one",
        [](int edition, double f, double elevation, double lower, double upper, const Profile& profile) {
            const Edition which = EditionOf(edition);
            // The scalar call goes through the same SlantPaths as the array call, with N = 1 and
            // the addresses of the scalars as arrays. Plane k then sits at k * 1 + 0 = k, which is
            // why out[0] to out[7] are the eight planes in order.
            const std::vector<std::shared_ptr<const AtmosphereProfile>> models{profile.Model};
            // Cleared beforehand, so values the loop does not write are returned as 0 beside a
            // nonzero status.
            double out[kSlantPlanes] = {};
            std::uint8_t status = 0;
            FirstFailure first;
            {
                py::gil_scoped_release unlocked;
                first
                    = SlantPaths(which, &f, &elevation, &lower, &upper, nullptr, models, 1, out, &status, 1);
            }
            return py::make_tuple(
                out[0], out[1], out[2], out[3], out[4], out[5], out[6], out[7], status, FailureObject(first));
        });

    // One slant path with its layers: ((dry, oxygen, water, total), (bending,
    // excess length, lowest height, arrival elevation), layers (n, 18),
    // descent layers (m, 18)).
    m.def("slant_layers",
        [](int edition, double f, double elevation, double lower, double upper, const Profile& profile) {
            const Edition which = EditionOf(edition);
            SlantPathResult r;
            // Unlike slant and slant_one, this call raises on failure and returns no code. The
            // release sits inside the lambda so that the lock is back when Translated builds the
            // Python exception.
            Translated([&] {
                py::gil_scoped_release unlocked;
                // Assigned to the outer r, because the tuples and layer arrays made from it need
                // the lock and so must wait until the lambda has ended.
                r = SlantPath(which, f, {elevation, lower, upper}, *profile.Model, true);
            });
            return py::make_tuple(py::make_tuple(r.Loss.Dry, r.Loss.Oxygen, r.Loss.Water, r.Loss.Total),
                py::make_tuple(r.Bending, r.ExcessLength, r.LowestHeight, r.ArrivalElevation),
                LayerRows(r.Layers), LayerRows(r.DescentLayers));
        });

    // The P.835-6 profiles by latitude and season, by their enumerator's
    // value (0 low latitude ... 4 high latitude winter).
    m.def("seasonal_profile_name", [](int which) {
        return Translated(
            [&] { return std::string(SeasonalProfileName(static_cast<SeasonalProfile>(which))); });
    });
    m.def("seasonal_profile", [](int which) {
        return Translated([&] {
            return Profile{std::make_shared<SeasonalAtmosphere>(static_cast<SeasonalProfile>(which))};
        });
    });
    // Element-wise: 0 temperature, 1 pressure, 2 water-vapour density.
    m.def("seasonal", [](int kind, int which, Doubles h) {
        // One season profile applies to the whole array and the heights alone vary. The arithmetic
        // is done by the model's free functions, so no Profile object is needed for this call.
        const auto profile = static_cast<SeasonalProfile>(which);
        const std::size_t n = SizeOf(h);
        py::array_t<double> out(ShapeOf(h));
        Codes status(ShapeOf(h));
        FirstFailure first;
        double* o = out.mutable_data();
        std::uint8_t* s = status.mutable_data();
        for (std::size_t i = 0; i < n; ++i) {
            try {
                const double x = h.data()[i];
                // As in reference, a kind other than 0 or 1 selects the water-vapour density.
                o[i] = kind == 0 ? SeasonalTemperature(profile, x)
                    : kind == 1  ? SeasonalPressure(profile, x)
                                 : SeasonalWaterVapourDensity(profile, x);
                s[i] = 0;
            } catch (const std::out_of_range& e) {
                s[i] = static_cast<std::uint8_t>(Outcome::BadArgument);
                if (first.Index < 0)
                    first = {static_cast<std::ptrdiff_t>(i), Outcome::BadArgument, e.what(), "height"};
            }
        }
        return py::make_tuple(out, status, FailureObject(first));
    });
    // The profile of each latitude for a season (0 summer, 1 winter): the
    // enumerator's values, the codes and the first failure.
    m.def("seasonal_profile_for", [](Doubles latitude, int season) {
        const std::size_t n = SizeOf(latitude);
        // The results are enumerator values and not measurements, so the array is int64. They can
        // be given to seasonal_profile and seasonal as their `which`.
        py::array_t<std::int64_t> out(ShapeOf(latitude));
        Codes status(ShapeOf(latitude));
        FirstFailure first;
        std::int64_t* o = out.mutable_data();
        std::uint8_t* s = status.mutable_data();
        // Any season number other than 0 counts as winter.
        const Season which = season == 0 ? Season::Summer : Season::Winter;
        for (std::size_t i = 0; i < n; ++i) {
            try {
                o[i] = static_cast<std::int64_t>(SeasonalProfileFor(latitude.data()[i], which));
                s[i] = 0;
            } catch (const std::invalid_argument& e) {
                // A refused latitude gets -1, which lies outside the enumerators 0 to 4, so it
                // cannot be mistaken for a profile even without the status.
                o[i] = -1;
                s[i] = static_cast<std::uint8_t>(Outcome::BadArgument);
                if (first.Index < 0)
                    first = {static_cast<std::ptrdiff_t>(i), Outcome::BadArgument, e.what(), "latitude"};
            }
        }
        return py::make_tuple(out, status, FailureObject(first));
    });

    // The geometry of slantgeometry.h, element-wise (kind: RayGeometryKind).
    m.def("ray_geometry",
        [](int kind, int edition, Doubles a, Doubles b, Doubles c, const Profile& profile, unsigned threads) {
            const Edition which = EditionOf(edition);
            const std::size_t n = SizeOf(a);
            // All three inputs need n values, also for the grazing height, which is a function of
            // the first two alone.
            for (const py::array* x : {&b, &c})
                RequireSize(*x, n, "ray geometry input");
            py::array_t<double> out(ShapeOf(a));
            Codes status(ShapeOf(a));
            FirstFailure first;
            {
                double* o = out.mutable_data();
                std::uint8_t* s = status.mutable_data();
                py::gil_scoped_release unlocked;
                // The kind is cast as given, so the caller has to pass one of the three
                // RayGeometryKind values. It also decides what a, b and c mean.
                first = RayGeometries(static_cast<RayGeometryKind>(kind), which, a.data(), b.data(), c.data(),
                    *profile.Model, n, o, s, threads);
            }
            return py::make_tuple(out, status, FailureObject(first));
        });

    // Space-to-Earth paths of N elements: (1 + kSlantPlanes, N) planes, the
    // codes and the first failure.
    m.def("space_earth",
        [](int edition, Doubles f, Doubles spaceElevation, Doubles earthHeight, Doubles spaceHeight,
            const Profile& profile, unsigned threads) {
            const Edition which = EditionOf(edition);
            const std::size_t n = SizeOf(f);
            for (const py::array* x : {&spaceElevation, &earthHeight, &spaceHeight})
                RequireSize(*x, n, "space-to-Earth path input");
            // The elevation at the earth station takes plane 0 and moves the slant planes up by
            // one: the total loss is plane 4 here and plane 3 in slant. With N = 10, element 2 has
            // its total at 4 * 10 + 2 = 42.
            py::array_t<double> out = Planes(1 + kSlantPlanes, ShapeOf(f));
            Codes status(ShapeOf(f));
            FirstFailure first;
            {
                double* o = out.mutable_data();
                std::uint8_t* s = status.mutable_data();
                py::gil_scoped_release unlocked;
                first = SpaceEarthPaths(which, f.data(), spaceElevation.data(), earthHeight.data(),
                    spaceHeight.data(), *profile.Model, n, o, s, threads);
            }
            return py::make_tuple(out, status, FailureObject(first));
        });

    // Brightness temperatures of N elements: (7, N) planes, the codes and the
    // first failure.
    m.def("brightness",
        [](int edition, Doubles f, Doubles elevation, Doubles height, Doubles emissivity, Doubles surface,
            const Profile& profile, unsigned threads) {
            const Edition which = EditionOf(edition);
            const std::size_t n = SizeOf(f);
            // The surface values are element-wise too, so emissivity and surface temperature may
            // differ from one element to the next.
            for (const py::array* x : {&elevation, &height, &emissivity, &surface})
                RequireSize(*x, n, "brightness temperature input");
            py::array_t<double> out = Planes(7, ShapeOf(f));
            Codes status(ShapeOf(f));
            FirstFailure first;
            {
                double* o = out.mutable_data();
                std::uint8_t* s = status.mutable_data();
                py::gil_scoped_release unlocked;
                first = BrightnessOfPaths(which, f.data(), elevation.data(), height.data(), emissivity.data(),
                    surface.data(), *profile.Model, n, o, s, threads);
            }
            return py::make_tuple(out, status, FailureObject(first));
        });
    // One geometry at many frequencies (flat): BrightnessTemperatureSpectrum,
    // (7, N) planes; it raises before anything is computed.
    m.def("brightness_spectrum",
        [](int edition, double elevation, double height, const Profile& profile, Doubles f, double emissivity,
            double surface) {
            const Edition which = EditionOf(edition);
            const std::size_t n = SizeOf(f);
            // The spectrum function writes through a span, so the vector must have its n slots
            // before the call.
            std::vector<BrightnessTemperatures> t(n);
            Translated([&] {
                py::gil_scoped_release unlocked;
                // The braces fill the surface description by position, emissivity first and then
                // temperature; swapping them would still compile, both being doubles.
                BrightnessTemperatureSpectrum(which, elevation, height, *profile.Model,
                    std::span(f.data(), n), t, {emissivity, surface});
            });
            // The output array is created after the computation has succeeded and the lock is
            // back. The loop then turns one structure per frequency into seven planes.
            py::array_t<double> out = Planes(7, ShapeOf(f));
            double* o = out.mutable_data();
            for (std::size_t i = 0; i < n; ++i) {
                const double v[7] = {t[i].Downwelling, t[i].Upwelling, t[i].SkyNoise, t[i].Loss.Dry,
                    t[i].Loss.Oxygen, t[i].Loss.Water, t[i].Loss.Total};
                for (std::size_t k = 0; k < 7; ++k)
                    o[k * n + i] = v[k];
            }
            return out;
        });
    // Element-wise radiometry: 0 BlackbodyBrightness (f, T), 1
    // MeanRadiatingTemperature (T), 2 SkyNoiseTemperature (A, T_mr).
    m.def("radiometry", [](int kind, Doubles a, Doubles b) {
        const std::size_t n = SizeOf(a);
        // b must have n values for every kind, because the loop reads b.data()[i] before it looks
        // at the kind; MeanRadiatingTemperature then ignores it.
        RequireSize(b, n, "second argument");
        py::array_t<double> out(ShapeOf(a));
        Codes status(ShapeOf(a));
        FirstFailure first;
        double* o = out.mutable_data();
        std::uint8_t* s = status.mutable_data();
        for (std::size_t i = 0; i < n; ++i) {
            try {
                const double x = a.data()[i], y = b.data()[i];
                // A kind other than 0 or 1 selects the sky noise, where x is the attenuation and y
                // the mean radiating temperature.
                o[i] = kind == 0 ? BlackbodyBrightness(x, y)
                    : kind == 1  ? MeanRadiatingTemperature(x)
                                 : SkyNoiseTemperature(x, y);
                s[i] = 0;
            } catch (const PathArgumentError& e) {
                // The exception names the refused argument itself, so nothing has to be worked out
                // from the data as in reference.
                s[i] = static_cast<std::uint8_t>(Outcome::BadArgument);
                if (first.Index < 0)
                    first = {static_cast<std::ptrdiff_t>(i), Outcome::BadArgument, e.what(),
                        PathArgumentName(e.Argument())};
            }
        }
        return py::make_tuple(out, status, FailureObject(first));
    });
    // Annex 2's instantaneous slant paths from surface values, element-wise:
    // kind 0 Annex2Oxygen, 1 Annex2WaterVapour. (2, N) planes (slant,
    // zenith), the codes and the first failure.
    m.def(
        "annex2", [](int kind, int edition, Doubles f, Doubles elevation, Doubles P, Doubles t, Doubles rho) {
            const Edition which = EditionOf(edition);
            const std::size_t n = SizeOf(f);
            for (const py::array* x : {&elevation, &P, &t, &rho})
                RequireSize(*x, n, "Annex 2 input");
            py::array_t<double> out = Planes(2, ShapeOf(f));
            Codes status(ShapeOf(f));
            FirstFailure first;
            double* o = out.mutable_data();
            std::uint8_t* s = status.mutable_data();
            {
                // The loop runs unlocked but on the calling thread, so the writes to first and
                // status need no synchronisation.
                py::gil_scoped_release unlocked;
                // The same bookkeeping as in Elementwise: the first call comes from the lowest
                // index, because i ascends.
                auto note = [&](std::size_t i, Outcome what, const char* message, std::string argument) {
                    s[i] = static_cast<std::uint8_t>(what);
                    if (first.Index < 0)
                        first = {static_cast<std::ptrdiff_t>(i), what, message, std::move(argument)};
                };
                for (std::size_t i = 0; i < n; ++i) {
                    try {
                        const SurfaceState surface{P.data()[i], t.data()[i], rho.data()[i]};
                        // Kinds other than 0 select the water vapour. Both branches give the same
                        // structure, so the slant and zenith values are stored alike: for n = 5,
                        // element 2 uses o[2] and o[7].
                        const Annex2Attenuation a = kind == 0
                            ? Annex2Oxygen(which, f.data()[i], elevation.data()[i], surface)
                            : Annex2WaterVapour(which, f.data()[i], elevation.data()[i], surface);
                        o[i] = a.Slant;
                        o[n + i] = a.Zenith;
                        s[i] = 0;
                    } catch (const Annex2ArgumentError& e) {
                        note(i, Outcome::BadArgument, e.what(), Annex2ArgumentName(e.Argument()));
                    } catch (const FloatingPointError& e) {
                        note(i, static_cast<Outcome>(static_cast<std::uint8_t>(e.Fault())), e.what(), {});
                    }
                }
            }
            return py::make_tuple(out, status, FailureObject(first));
        });

    // Section 1.2: gamma_o of the mean surface state, h_o of the exceeded
    // one. (2, N) planes (slant, zenith), the codes and the first failure.
    m.def("annex2_oxygen_statistical",
        [](int edition, Doubles f, Doubles elevation, Doubles P, Doubles t, Doubles rho, Doubles Px,
            Doubles tx, Doubles rhox) {
            const Edition which = EditionOf(edition);
            const std::size_t n = SizeOf(f);
            // Eight arrays advance together, f among them; the seven others are checked here
            // because the lambda indexes them without a test.
            RequireSizes({&elevation, &P, &t, &rho, &Px, &tx, &rhox}, n);
            return Elementwise(2, f, n, [&](std::size_t i, double* o) {
                // The two surface states have the same type and differ only in position: the mean
                // state comes first, the exceeded one second. Exchanging them would compile and
                // swap their roles.
                const Annex2Attenuation a = Annex2OxygenStatistical(which, f.data()[i], elevation.data()[i],
                    {P.data()[i], t.data()[i], rho.data()[i]}, {Px.data()[i], tx.data()[i], rhox.data()[i]});
                o[i] = a.Slant;
                o[n + i] = a.Zenith;
            });
        });
    // Sections 2.2 to 2.4: K_V of the surface state times the content V.
    m.def("annex2_water_vapour_from_content",
        [](const Annex2CoefficientTable& part2, Doubles f, Doubles elevation, Doubles P, Doubles t,
            Doubles rho, Doubles content) {
            // The coefficients come in as a loaded table, so this function takes no edition. The
            // table is read through a const reference while the lock is released.
            const std::size_t n = SizeOf(f);
            RequireSizes({&elevation, &P, &t, &rho, &content}, n);
            return Elementwise(2, f, n, [&](std::size_t i, double* o) {
                const Annex2Attenuation a = Annex2WaterVapourFromContent(part2, f.data()[i],
                    elevation.data()[i], {P.data()[i], t.data()[i], rho.data()[i]}, content.data()[i]);
                o[i] = a.Slant;
                o[n + i] = a.Zenith;
            });
        });
    // Eq (42), the Weibull content V(p). (1, N).
    m.def("annex2_weibull_content", [](Doubles scale, Doubles shape, Doubles p) {
        const std::size_t n = SizeOf(scale);
        RequireSizes({&shape, &p}, n);
        // With a single plane the result still has the leading dimension, so a caller takes plane
        // 0 to get back the shape of scale.
        return Elementwise(1, scale, n, [&](std::size_t i, double* o) {
            o[i] = Annex2WeibullContent(scale.data()[i], shape.data()[i], p.data()[i]);
        });
    });

    py::class_<Annex2CoefficientTable>(m, "CoefficientTable")
        .def_static("load_water_vapour",
            [](const std::string& file) {
                // Reading the file is the step that can fail, and its error becomes the Python
                // DataFileError with file and line. RaiseDataFileError does not return, so the
                // lambda needs no value after the handler.
                try {
                    return LoadAnnex2WaterVapourTable(file);
                } catch (const DataFileError& e) {
                    RaiseDataFileError(e);
                }
            })
        .def_property_readonly("rows", [](const Annex2CoefficientTable& t) {
            // A new list is built at each access, so changing it in Python does not alter the
            // table the model uses.
            py::list rows;
            for (const Annex2CoefficientTable::Row& r : t.Rows())
                rows.append(py::make_tuple(r.F, r.A, r.B, r.C, r.D));
            return rows;
        });

    // A loaded map set; each query is element-wise over flat arrays of
    // latitude, longitude and height (and probability), with month a scalar.
    py::class_<P2145Maps>(m, "Maps")
        .def(py::init([](const std::string& directory) { return P2145Maps(directory); }))
        .def_property_readonly("directory", [](const P2145Maps& m) { return m.Directory().string(); })
        .def("mean",
            [](const P2145Maps& maps, int quantity, int month, Doubles lat, Doubles lon, Doubles h) {
                // The quantity is validated once, with the lock held, before the loop starts. The
                // month goes to the model as given; if P2145ArgumentError is thrown for it, the
                // elements are marked one by one.
                const P2145Quantity which = QuantityOf(quantity);
                const std::size_t n = SizeOf(lat);
                RequireSizes({&lon, &h}, n);
                return Elementwise(1, lat, n, [&](std::size_t i, double* o) {
                    // The site is written as latitude, longitude, height. A DataFileError thrown
                    // here leaves Elementwise and ends the query, while a refused argument costs
                    // this element alone.
                    o[i] = maps.Mean(which, month, {lat.data()[i], lon.data()[i], h.data()[i]});
                });
            })
        .def("exceeded",
            [](const P2145Maps& maps, int quantity, int month, Doubles p, Doubles lat, Doubles lon,
                Doubles h) {
                const P2145Quantity which = QuantityOf(quantity);
                // Here p sets the length and the shape of the result, where mean takes them from
                // the latitude.
                const std::size_t n = SizeOf(p);
                RequireSizes({&lat, &lon, &h}, n);
                return Elementwise(1, p, n, [&](std::size_t i, double* o) {
                    o[i] = maps.Exceeded(
                        which, month, p.data()[i], {lat.data()[i], lon.data()[i], h.data()[i]});
                });
            })
        .def("weibull",
            [](const P2145Maps& maps, Doubles lat, Doubles lon, Doubles h) {
                const std::size_t n = SizeOf(lat);
                RequireSizes({&lon, &h}, n);
                return Elementwise(2, lat, n, [&](std::size_t i, double* o) {
                    // Both parameters come from one lookup and are stored as two planes, scale and
                    // then shape, matching the first two arguments of annex2_weibull_content.
                    const WeibullParameters w = maps.Weibull({lat.data()[i], lon.data()[i], h.data()[i]});
                    o[i] = w.Scale;
                    o[n + i] = w.Shape;
                });
            })
        // Annex 2 at the sites with the maps' surface values: kind 0
        // Annex2OxygenExceeded, 1 Annex2WaterVapourExceeded, 2
        // Annex2WaterVapourWeibull (part2 for kinds 1 and 2; month 0 for 2).
        // (2, N) planes (slant, zenith).
        .def(
            "annex2",
            [](const P2145Maps& maps, int kind, int edition, const Annex2CoefficientTable* part2, int month,
                Doubles p, Doubles lat, Doubles lon, Doubles h, Doubles f, Doubles elevation) {
                const Edition which = EditionOf(edition);
                // Python's None arrives as a null pointer. Kind 0 does not read the table, but the
                // other kinds dereference it inside the unlocked loop, so its absence must be
                // caught here.
                if (kind != 0 && !part2)
                    throw py::value_error("the water vapour needs the Part 2 coefficients");
                const std::size_t n = SizeOf(p);
                RequireSizes({&lat, &lon, &h, &f, &elevation}, n);
                return Elementwise(2, p, n, [&](std::size_t i, double* o) {
                    const P2145Site site{lat.data()[i], lon.data()[i], h.data()[i]};
                    const double x = p.data()[i], fi = f.data()[i], el = elevation.data()[i];
                    // Kinds other than 0 and 1 take the Weibull form, which receives no month. The
                    // two water-vapour forms take no edition, since their coefficients come from
                    // part2.
                    const Annex2Attenuation a = kind == 0
                        ? Annex2OxygenExceeded(which, maps, site, month, x, fi, el)
                        : kind == 1 ? Annex2WaterVapourExceeded(*part2, maps, site, month, x, fi, el)
                                    : Annex2WaterVapourWeibull(*part2, maps, site, x, fi, el);
                    o[i] = a.Slant;
                    o[n + i] = a.Zenith;
                });
            },
            py::arg("kind"), py::arg("edition"), py::arg("part2").none(true), py::arg("month"), py::arg("p"),
            py::arg("lat"), py::arg("lon"), py::arg("h"), py::arg("f"), py::arg("elevation"));

    m.attr("cosmic_background_temperature") = kCosmicBackgroundTemperature;
    m.attr("default_mean_radiating_temperature") = kDefaultMeanRadiatingTemperature;
    // These defaults are read from default-constructed model structures when the module is
    // imported, so the Python defaults follow the model and no second copy of the numbers has to
    // be kept.
    m.attr("default_emissivity") = SurfaceEmission{}.Emissivity;
    m.attr("default_surface_temperature") = SurfaceEmission{}.Temperature;
    m.attr("default_space_height") = SpaceEarthGeometry{}.SpaceHeight;

    // Rays come from Layered.trace, as no constructor is bound. The three arrays are copied at
    // each access, so code that needs one repeatedly does better to keep it.
    py::class_<Ray>(m, "Ray")
        .def_property_readonly("entry", [](const Ray& r) { return Copy(r.Model.Entry); })
        .def_property_readonly("exit", [](const Ray& r) { return Copy(r.Model.Exit); })
        .def_property_readonly("length", [](const Ray& r) { return Copy(r.Model.Length); })
        .def_property_readonly("bending", [](const Ray& r) { return r.Model.Bending; })
        .def_property_readonly("excess_length", [](const Ray& r) { return r.Model.ExcessLength; });

    py::class_<Layered>(m, "Layered")
        .def(py::init([](int edition, const Profile& profile, double lower, double upper) {
            const Edition which = EditionOf(edition);
            // Building the layers may take time, so it runs unlocked. Returning from inside the
            // release is allowed because Layered holds a C++ shared pointer and no Python object;
            // pybind11 wraps it after the lock is back.
            return Translated([&] {
                py::gil_scoped_release unlocked;
                return Layered{std::make_shared<LayeredAtmosphere>(which, *profile.Model, lower, upper)};
            });
        }))
        .def_property_readonly("layers",
            [](const Layered& l) {
                // The reference stays valid because l keeps the model alive during the call, and
                // the returned arrays are copies.
                const PathLayers& p = l.Model->Layers();
                return py::make_tuple(p.FirstIndex, Copy(p.Thickness), Copy(p.Bottom));
            })
        .def_property_readonly(
            "refractive_index", [](const Layered& l) { return Copy(l.Model->RefractiveIndex()); })
        .def("trace",
            [](const Layered& l, double elevation) {
                // A ray that cannot be traced raises here, so a Ray object in Python stands for a
                // completed trace. The later calls reuse it, and the tracing is not repeated for
                // each frequency.
                return Translated([&] { return Ray{l.Model->Trace(elevation)}; });
            })
        // (bending, excess length, lowest height, arrival elevation) of a ray.
        .def("ray_geometry",
            [](const Layered& l, const Ray& ray) {
                const SlantRay r = Translated([&] { return l.Model->RayGeometry(ray.Model); });
                return py::make_tuple(r.Bending, r.ExcessLength, r.LowestHeight, r.ArrivalElevation);
            })
        // The brightness temperatures along a ray at each frequency (flat),
        // as (7, N) planes: down, up, sky noise, dry, oxygen, water, total.
        .def("brightness",
            [](const Layered& l, const Ray& ray, Doubles f, double emissivity, double surfaceTemperature) {
                const std::size_t n = SizeOf(f);
                py::array_t<double> out = Planes(7, ShapeOf(f));
                double* o = out.mutable_data();
                const SurfaceEmission surface{emissivity, surfaceTemperature};
                // The first frequency that fails ends the loop and raises. The partly filled array
                // is then discarded, so Python sees a complete result or an exception, and no
                // status array is needed.
                Translated([&] {
                    py::gil_scoped_release unlocked;
                    for (std::size_t i = 0; i < n; ++i) {
                        // The frequencies are computed one at a time along the same ray, and each
                        // result is spread over the seven planes at once.
                        const BrightnessTemperatures t = l.Model->Brightness(ray.Model, f.data()[i], surface);
                        const double v[7] = {t.Downwelling, t.Upwelling, t.SkyNoise, t.Loss.Dry,
                            t.Loss.Oxygen, t.Loss.Water, t.Loss.Total};
                        for (std::size_t k = 0; k < 7; ++k)
                            o[k * n + i] = v[k];
                    }
                });
                return out;
            })
        // The path's four losses at each frequency (flat), as (4, N) planes.
        .def("attenuation", [](const Layered& l, const Ray& ray, Doubles f) {
            const std::size_t n = SizeOf(f);
            // One entry per frequency, allocated beforehand because Attenuation fills it through a
            // span. The whole set of frequencies goes to the model in a single call, unlike the
            // loop in brightness.
            std::vector<PathLoss> loss(n);
            Translated([&] {
                py::gil_scoped_release unlocked;
                l.Model->Attenuation(ray.Model, std::span(f.data(), n), loss);
            });
            // Created after the lock is back and the losses are complete. For n = 3, frequency 1
            // has its dry loss at 1, oxygen at 4, water at 7 and total at 10.
            py::array_t<double> out = Planes(4, ShapeOf(f));
            double* o = out.mutable_data();
            for (std::size_t i = 0; i < n; ++i) {
                o[i] = loss[i].Dry;
                o[n + i] = loss[i].Oxygen;
                o[2 * n + i] = loss[i].Water;
                o[3 * n + i] = loss[i].Total;
            }
            return out;
        });
}
