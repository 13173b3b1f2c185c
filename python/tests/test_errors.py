"""Model faults raise ModelFaultError (a FloatingPointError) naming the
fault and the element; argument errors raise ValueError naming the
argument; errors="nan" turns faulting elements into NaN and counts them."""

import pickle

import numpy as np
import pytest

import quorvane as qv


def test_fault_of_a_scalar_call():
    with pytest.raises(FloatingPointError) as caught:
        qv.specific_attenuation(60.0, 0.0, 15.0, 0.0)
    e = caught.value
    assert isinstance(e, qv.ModelFaultError)
    assert e.fault == "division by zero" and e.index is None
    assert str(e) == "Floating point division by zero"


def test_fault_names_the_first_element_and_the_count():
    p = np.full((3, 4), 1013.0)
    p[1, 2] = 0.0
    p[2, 0] = 0.0
    with pytest.raises(qv.ModelFaultError) as caught:
        qv.specific_attenuation(60.0, p, 15.0, 0.0)
    e = caught.value
    assert e.index == (1, 2) and e.count == 2
    assert "(1, 2)" in str(e) and "2 elements" in str(e)


def test_errors_nan_marks_and_counts():
    p = np.array([1013.0, 0.0, 800.0, 0.0])
    r = qv.specific_attenuation(60.0, p, 15.0, 0.0, errors="nan")
    assert r.faults == 2
    for a in r:
        assert np.isnan(a[[1, 3]]).all() and np.isfinite(a[[0, 2]]).all()
    assert r.total[2] == qv.specific_attenuation(60.0, 800.0, 15.0, 0.0).total
    s = qv.specific_attenuation(60.0, 0.0, 15.0, 0.0, errors="nan")
    assert np.isnan(s.total) and s.faults == 1


def test_absolute_zero_is_a_fault():
    with pytest.raises(qv.ModelFaultError):
        qv.specific_attenuation(60.0, 1013.0, -273.15, 7.5)


@pytest.mark.parametrize(
    "call, argument",
    [
        (lambda: qv.slant_path(20.0, 95.0), "elevation"),
        (lambda: qv.slant_path(20.0, -1.0), "elevation"),
        (lambda: qv.slant_path(-1.0, 30.0), "frequency"),
        (lambda: qv.slant_path(20.0, 30.0, 5.0, 2.0), "upper_height"),
        (lambda: qv.slant_path(20.0, 30.0, 101.0), "lower_height"),
        (lambda: qv.terrestrial_path(20.0, -1.0), "distance"),
        (lambda: qv.terrestrial_path(20.0, np.inf), "distance"),
        (lambda: qv.reference_temperature(101.0), "height"),
        (lambda: qv.reference_water_vapour_density(1.0, -1.0), "surface_density"),
        (lambda: qv.reference_water_vapour_density(1.0, 7.5, 0.0), "scale_height"),
    ],
)
def test_argument_errors_name_the_argument(call, argument):
    with pytest.raises(ValueError) as caught:
        call()
    assert str(caught.value).startswith(argument + ":")


def test_argument_error_in_an_array_names_the_element_even_with_nan():
    el = np.array([[10.0, 30.0], [95.0, 45.0]])
    for errors in ("raise", "nan"):
        with pytest.raises(qv.PathArgumentError) as caught:
            qv.slant_path(20.0, el, errors=errors)
        assert caught.value.argument == "elevation" and caught.value.index == (1, 0)


def test_argument_error_after_a_fault_is_found_in_nan_mode():
    # The first failing element faults (NaN); a later one is out of range.
    p = np.array([0.0, 1013.0])
    d = np.array([1.0, -1.0])
    with pytest.raises(qv.PathArgumentError) as caught:
        qv.terrestrial_path(60.0, d, p, errors="nan")
    assert caught.value.index == (1,)


DUCT = ([0.0, 0.1, 10.0], [1013.0, 1001.0, 260.0], [293.0, 292.0, 223.0], [20.0, 2.0, 0.05])


def test_trapped_ray():
    duct = qv.UserProfile(*DUCT)
    with pytest.raises(qv.RayTrappedError) as caught:
        qv.slant_path(20.0, 0.0, 0.0, 10.0, atmosphere=duct)
    assert caught.value.height == pytest.approx(9.93767e-05, rel=1e-5)  # the README's example
    r = qv.slant_path(20.0, np.array([0.0, 5.0]), 0.0, 10.0, atmosphere=duct, errors="nan")
    assert np.isnan(r.total[0]) and np.isfinite(r.total[1]) and r.faults == 1


@pytest.mark.parametrize(
    "columns, row",
    [
        (([0.0, 1.0, 0.5], [1013.0, 900.0, 950.0], [288.0, 280.0, 284.0], [1.0, 1.0, 1.0]), 3),
        (([0.0, 1.0], [1013.0, -1.0], [288.0, 280.0], [1.0, 1.0]), 2),
        (([0.0], [1013.0], [288.0], [1.0]), 0),
    ],
)
def test_profile_errors_name_the_row(columns, row):
    with pytest.raises(qv.ProfileError) as caught:
        qv.UserProfile(*columns)
    assert caught.value.row == row


def test_profile_must_cover_the_path():
    air = qv.UserProfile([0.0, 10.0], [1013.0, 265.0], [288.0, 223.0], [7.5, 0.05])
    with pytest.raises(qv.PathArgumentError) as caught:
        qv.slant_path(20.0, 30.0, 0.0, 20.0, atmosphere=air)
    assert caught.value.argument == "upper_height"


@pytest.mark.parametrize(
    "kwargs, name",
    [
        ({"edition": 8}, "edition"),
        ({"edition": "P.676-8"}, "edition"),
        ({"edition": True}, "edition"),
        ({"threads": 0}, "threads"),
        ({"threads": 1.5}, "threads"),
        ({"errors": "ignore"}, "errors"),
    ],
)
def test_option_errors(kwargs, name):
    with pytest.raises(ValueError, match=f"^{name}:"):
        qv.specific_attenuation(np.array([60.0]), **kwargs)
    with pytest.raises(ValueError, match=f"^{name}:"):
        qv.slant_path(np.array([60.0]), **kwargs)
    for call in (qv.specific_attenuation, qv.slant_path):
        with pytest.raises(ValueError, match=f"^{name}:"):
            call(60.0, **kwargs)


def test_bad_atmosphere_argument():
    with pytest.raises(ValueError, match="^atmosphere:"):
        qv.slant_path(20.0, atmosphere="standard")


@pytest.mark.parametrize(
    "error",
    [
        qv.ModelFaultError("Floating point overflow (element (3,))", "overflow", (3,), 2),
        qv.LayerFaultError("Floating point overflow in the layer at 1 km", "overflow", 12, 1.0, (0, 1), 1),
        qv.RayTrappedError("the ray is trapped at 0.1 km", 5, 0.1, (2,)),
        qv.PathArgumentError("elevation: elevation 95 degrees is above 90", "elevation", (1, 0)),
        qv.AtmosphereError("atmosphere: not physical", (4,)),
        qv.ProfileError(3, "height 0.5 km is not above the previous row's 1 km"),
    ],
)
def test_errors_pickle_intact(error):
    # As a Dask worker sends them back to the client.
    again = pickle.loads(pickle.dumps(error))
    assert type(again) is type(error) and str(again) == str(error)
    assert vars(again) == vars(error)
    assert type(error).__module__ == "quorvane"
