"""Editions, line tables, profiles, layered atmospheres, pickling, the
documentation and the type stub."""

import ast
import csv
import pathlib
import pickle
import pydoc

import numpy as np
import pytest

import quorvane as qv



@pytest.mark.parametrize(
    "given, name",
    [
        (9, "P.676-9"), (10, "P.676-10"), (11, "P.676-13"), (12, "P.676-13"), (13, "P.676-13"),
        ("13", "P.676-13"), ("P.676-10", "P.676-10"), ("ITU-R P.676-13", "P.676-13"), ("p.676-9", "P.676-9"),
        (np.int64(10), "P.676-10"),
    ],
)
def test_edition_names(given, name):
    assert qv.edition_name(given) == name


def test_editions_change_the_results_as_their_tables_do():
    r9, r10, r13 = (qv.specific_attenuation(60.0, edition=e) for e in (9, 10, 13))
    # The README's quorvane-cli figures at 60 GHz.
    assert r9.total == 15.017491786331814
    assert r13.total == 14.652605121684179
    assert r9.dry == r10.dry == r13.dry  # the continuum uses no table
    assert r10.water == r9.water and r13.water != r9.water
    assert qv.specific_attenuation(60.0, edition="P.676-11") == r13


def _table(path):
    with open(path) as f:
        return np.array([[float(x) for x in row.values()] for row in csv.DictReader(f)])


def test_line_tables_are_the_published_ones():
    # The tables as the model's own C++ tests read them.
    shared = pathlib.Path(__file__).resolve().parent.parent.parent / "tests" / "model" / "data"
    t13 = qv.line_tables(13)
    assert t13.oxygen.shape == (44, 7) and t13.water_vapour.shape == (35, 7)
    if not shared.is_dir():
        pytest.skip("the published tables are not on this machine")
    np.testing.assert_array_equal(qv.line_tables(10).oxygen, _table(shared / "oxygen_p676-10.csv"))
    np.testing.assert_array_equal(t13.water_vapour, _table(shared / "water_vapour_p676-11.csv"))
    np.testing.assert_array_equal(qv.line_tables(10).water_vapour, qv.line_tables(9).water_vapour)
    assert not np.array_equal(qv.line_tables(9).oxygen, qv.line_tables(10).oxygen)


def test_reference_atmosphere_values():
    # P.835-6 at sea level: 288.15 K and 1013.25 hPa; 7.5 g/m3 halved every
    # 2 ln 2 km.
    assert qv.reference_temperature(0.0) == 288.15
    assert qv.reference_pressure(0.0) == pytest.approx(1013.25, rel=1e-12)
    assert qv.reference_water_vapour_density(2 * np.log(2)) == pytest.approx(3.75, rel=1e-12)
    state = qv.ReferenceAtmosphere().at(np.array([0.0, 11.0]))
    assert state.temperature.shape == (2,)
    assert state.temperature[1] == pytest.approx(288.15 - 6.5 * 6356.766 * 11 / (6356.766 + 11), rel=1e-12)
    assert qv.vapour_pressure(7.5, 288.15) == 7.5 * 288.15 / 216.7


def test_user_profile_from_csv_text_and_file(tmp_path):
    text = "h_km,P_hPa,T_K,rho_g_m3\n0,1013,288,7.5\n5,540,256,1\n20,55,217,0.01\n"
    p = qv.UserProfile.from_csv(text)
    assert p.bottom == 0.0 and p.top == 20.0
    assert list(p.temperature) == [288.0, 256.0, 217.0]
    file = tmp_path / "p.csv"
    file.write_text(text)
    q = qv.UserProfile.from_csv(file)
    assert qv.slant_path(30.0, 20.0, atmosphere=q) == qv.slant_path(30.0, 20.0, atmosphere=p)
    with pytest.raises(qv.ProfileError) as caught:
        qv.UserProfile.from_csv("0,1013,288,7.5\n1,nan,280,5\n")
    assert caught.value.row == 2


def test_layered_atmosphere_gives_the_slant_paths_bits():
    air = qv.ReferenceAtmosphere(10.0)
    layered = qv.LayeredAtmosphere(air, 0.0, 100.0, edition=13)
    assert len(layered.layers.thickness) == 922 and layered.layers.first_index == 1
    assert layered.layers.thickness[0] == pytest.approx(1e-4)
    ray = layered.trace(30.0)
    f = np.array([22.0, 28.0, 60.0])
    loss = layered.attenuation(ray, f)
    path = qv.slant_path(f, 30.0, atmosphere=air, edition=13)
    for a, b in zip(loss, path[:4]):
        np.testing.assert_array_equal(a, b)
    assert ray.bending == path.bending[0]
    assert len(ray.length) == 922
    with pytest.raises(ValueError, match="^ray:"):
        qv.LayeredAtmosphere(air).attenuation(ray, 28.0)


def test_slant_layers_detail():
    r = qv.slant_path(28.0, 30.0, layers=True, edition=13)
    layers = r.layers
    assert len(layers.index) == 922 and layers.index[0] == 1 and layers.index[-1] == 922
    # The path is the sum of the layers' lengths times their attenuation.
    assert np.sum(layers.length * layers.gamma) == pytest.approx(r.total, rel=1e-13)
    np.testing.assert_array_equal(layers.radius, 6371.0 + layers.bottom)
    assert qv.slant_path(28.0, 30.0, edition=13).layers is None
    with pytest.raises(ValueError, match="^frequency:"):
        qv.slant_path(np.array([28.0]), 30.0, layers=True)


def test_path_layers():
    whole = qv.path_layers()
    part = qv.path_layers(1.3, 8.0)
    assert len(whole.thickness) == 922
    assert part.bottom[0] == 1.3 and part.first_index > 1
    assert part.bottom[-1] + part.thickness[-1] == pytest.approx(8.0, abs=1e-12)


@pytest.mark.parametrize(
    "thing",
    [
        qv.ReferenceAtmosphere(5.0, 1.5),
        qv.UserProfile([0.0, 10.0], [1013.0, 265.0], [288.0, 223.0], [7.5, 0.05]),
        qv.specific_attenuation(np.array([60.0, 61.0])),
        qv.specific_attenuation(np.array([60.0, 61.0]), np.array([0.0, 1013.0]), errors="nan"),
    ],
)
def test_pickles(thing):
    again = pickle.loads(pickle.dumps(thing))
    assert type(again) is type(thing)
    if isinstance(thing, qv.AtmosphereProfile):
        assert qv.slant_path(20.0, 30.0, 0.0, 10.0, atmosphere=again) == qv.slant_path(
            20.0, 30.0, 0.0, 10.0, atmosphere=thing)
    else:
        assert again.faults == thing.faults
        np.testing.assert_array_equal(again.total, thing.total)


def test_layered_atmosphere_pickles():
    layered = qv.LayeredAtmosphere(None, 1.0, 20.0, edition=10)
    again = pickle.loads(pickle.dumps(layered))
    assert again.attenuation(again.trace(20.0), 30.0) == layered.attenuation(layered.trace(20.0), 30.0)


def test_help_reads_well():
    text = pydoc.render_doc(qv, renderer=pydoc.plaintext)
    for name in ("specific_attenuation", "slant_path", "ModelFaultError", "broadcast", "GHz", "hPa"):
        assert name in text
    for name in qv.__all__:
        obj = getattr(qv, name)
        if callable(obj):
            assert obj.__doc__ and len(obj.__doc__) > 40, name


def test_stub_declares_every_public_name():
    stub = pathlib.Path(qv.__file__).with_name("__init__.pyi")
    tree = ast.parse(stub.read_text())
    declared = set()
    for node in tree.body:
        if isinstance(node, (ast.FunctionDef, ast.ClassDef)):
            declared.add(node.name)
        elif isinstance(node, ast.AnnAssign):
            declared.add(node.target.id)
    assert set(qv.__all__) - declared == set()
    assert pathlib.Path(qv.__file__).with_name("py.typed").exists()
