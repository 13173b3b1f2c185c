"""Arguments broadcast as in NumPy; results are float64 arrays of the
broadcast shape, floats for scalar calls; other dtypes and non-contiguous
arrays are taken as their float64 values."""

import numpy as np
import pytest

import quorvane as qv

F = np.array([10.0, 22.23508, 60.0, 183.31])
P = np.array([1013.0, 700.0, 300.0])
T = np.array([15.0, -20.0])


@pytest.mark.parametrize(
    "args, shape",
    [
        ((F,), (4,)),
        ((F[:, None], P), (4, 3)),
        ((F[:, None, None], P[None, :, None], T), (4, 3, 2)),
        ((F[None, :], P[:, None], 15.0, np.array([0.0, 7.5, 12.0])[:, None]), (3, 4)),
        ((60.0, P), (3,)),
        ((60.0, P, T[:, None]), (2, 3)),
        ((np.float64(60.0),), ()),
        ((np.array(60.0), 1013.0), ()),
        ((np.zeros((0, 3)) + 1.0,), (0, 3)),
    ],
)
def test_specific_attenuation_shapes(args, shape):
    r = qv.specific_attenuation(*args)
    for a in r:
        if shape == ():
            assert type(a) is float
        else:
            assert isinstance(a, np.ndarray) and a.dtype == np.float64 and a.shape == shape
            assert a.flags.c_contiguous
    # Each element is the scalar call at its broadcast inputs.
    full = np.broadcast_arrays(*[np.asarray(x, dtype=float) for x in args])
    for idx in list(np.ndindex(*shape))[:30]:
        one = qv.specific_attenuation(*[float(a[idx]) for a in full])
        assert [np.asarray(a)[idx] for a in r] == list(one)


def test_scalar_call_returns_floats_in_a_named_tuple():
    r = qv.specific_attenuation(24.048)
    dry, oxygen, water, total = r
    assert r.total == total and type(total) is float
    # The README's quorvane-cli point output (the estimator's defaults).
    assert r == (0.0072840877421870365, 0.007333344275081818, 0.16348863329834598, 0.17810606531561485)
    assert r.faults == 0


@pytest.mark.parametrize(
    "frequency",
    [
        np.array([24, 60], dtype=np.int32),
        np.array([24.0, 60.0], dtype=np.float32),
        [24, 60.0],
        (24.0, 60),
        np.array([[24.0, 0.0], [60.0, 0.0]])[:, 0],  # strided
        np.array([60.0, 0.5, 24.0])[::-2],  # reversed, strided
        np.asfortranarray(np.array([[24.0], [60.0]]))[:, 0],
    ],
)
def test_other_dtypes_and_layouts(frequency):
    r = qv.specific_attenuation(frequency, 1013, 15, 7.5)
    expected = [qv.specific_attenuation(float(f), 1013.0, 15.0, 7.5) for f in np.asarray(frequency, dtype=float)]
    assert r.total.tolist() == [e.total for e in expected]


def test_transposed_two_dimensional_input():
    grid = np.add.outer(np.array([10.0, 20.0, 30.0]), np.array([0.0, 0.5]))
    r = qv.specific_attenuation(grid.T, np.array([1013.0, 500.0])[:, None])
    assert r.total.shape == (2, 3)
    for i, j in np.ndindex(2, 3):
        assert r.total[i, j] == qv.specific_attenuation(grid.T[i, j], [1013.0, 500.0][i]).total


def test_shapes_that_do_not_broadcast_name_the_arguments():
    with pytest.raises(ValueError, match=r"frequency \(4,\), pressure \(3,\)"):
        qv.specific_attenuation(F, P)
    with pytest.raises(ValueError, match="elevation"):
        qv.slant_path(F, np.array([10.0, 20.0]))


@pytest.mark.parametrize(
    "kwargs, name",
    [
        ({"frequency": "60"}, "frequency"),
        ({"frequency": 60.0, "pressure": [1013, "x"]}, "pressure"),
        ({"frequency": 60.0, "temperature": 1 + 2j}, "temperature"),
        ({"frequency": 60.0, "water_vapour_density": object()}, "water_vapour_density"),
    ],
)
def test_values_that_are_not_numbers_name_the_argument(kwargs, name):
    with pytest.raises(ValueError, match=name):
        qv.specific_attenuation(**kwargs)


def test_path_and_slant_shapes():
    r = qv.terrestrial_path(F[:, None], np.array([0.0, 1.0, 10.0]))
    assert r.total.shape == (4, 3) and (r.total[:, 0] == 0).all()
    s = qv.slant_path(np.array([20.0, 30.0])[:, None], np.array([10.0, 45.0, 90.0]))
    assert s.total.shape == s.bending.shape == (2, 3)
    # The bending is the ray's: the same at every frequency.
    assert (s.bending[0] == s.bending[1]).all()
    assert type(qv.slant_path(20.0, 45.0).total) is float
    assert qv.reference_temperature(np.array([[0.0, 11.0]])).shape == (1, 2)
    assert qv.vapour_pressure(np.array([7.5, 0.0]), 288.15).shape == (2,)
    assert type(qv.refractive_index(1003.0, 10.0, 288.0)) is float
