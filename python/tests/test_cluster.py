"""The xarray layer on a real dask.distributed cluster: two worker
processes on the loopback address, one thread each, a chunked profile
dataset; the results are the eager call's bits."""

import numpy as np
import pytest
import xarray as xr

distributed = pytest.importorskip("distributed")

import quorvane as qv  # noqa: E402
import quorvane.xarray as qx  # noqa: E402


@pytest.fixture(scope="module")
def client():
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True, host="127.0.0.1",
                                  dashboard_address=None, worker_dashboard_address=None,
                                  silence_logs=40) as cluster:
        with distributed.Client(cluster) as c:
            yield c


def test_two_worker_processes_give_the_eager_bits(client):
    assert len(client.scheduler_info()["workers"]) == 2
    h = np.array([0.0, 1.0, 3.0, 10.0, 30.0, 60.0])
    k = np.arange(8.0).reshape(8, 1)
    ds = xr.Dataset({
        "height": (("column", "level"), np.broadcast_to(h, (8, 6)).copy()),
        "pressure": (("column", "level"), qv.reference_pressure(h) * (1 + 0.002 * k)),
        "temperature": (("column", "level"), qv.reference_temperature(h) + k),
        "water_vapour_density": (("column", "level"), qv.reference_water_vapour_density(h, 4.0 + k)),
    })
    f = xr.DataArray(np.array([22.235, 38.0]), dims="frequency")
    eager = qx.slant_path(ds, f, 25.0)
    lazy = qx.slant_path(ds.chunk({"column": 1}), f, 25.0)
    persisted = client.persist(lazy)
    distributed.wait(persisted)
    # The chunks were computed in both worker processes.
    held = client.has_what()
    assert len(held) == 2 and all(len(keys) > 0 for keys in held.values())
    computed = persisted.compute()
    for name in ("dry", "oxygen", "water", "total", "bending"):
        np.testing.assert_array_equal(computed[name].values, eager[name].values)

    air = xr.Dataset({"pressure": ("site", np.linspace(400.0, 1013.0, 9)),
                      "temperature": ("site", np.linspace(-40.0, 30.0, 9)),
                      "water_vapour_density": ("site", np.linspace(0.0, 12.0, 9))})
    f = np.linspace(1.0, 350.0, 50)
    spectrum = qx.specific_attenuation(air.chunk({"site": 3}), xr.DataArray(f, dims="frequency"))
    computed = client.compute(spectrum).result().total.transpose("site", "frequency")
    expected = qv.specific_attenuation(f[None, :], air.pressure.values[:, None], air.temperature.values[:, None],
                                       air.water_vapour_density.values[:, None])
    np.testing.assert_array_equal(computed.values, expected.total)


def test_an_error_in_a_worker_reaches_the_client_intact(client):
    h = np.array([0.0, 1.0, 3.0, 10.0])
    p = np.broadcast_to(qv.reference_pressure(h), (4, 4)).copy()
    p[2, 1] = -1.0
    ds = xr.Dataset({
        "height": (("column", "level"), np.broadcast_to(h, (4, 4)).copy()),
        "pressure": (("column", "level"), p),
        "temperature": (("column", "level"), np.broadcast_to(qv.reference_temperature(h), (4, 4)).copy()),
        "water_vapour_density": (("column", "level"), np.broadcast_to(qv.reference_water_vapour_density(h), (4, 4)).copy()),
    })
    lazy = qx.slant_path(ds.chunk({"column": 1}), 20.0, 30.0)
    with pytest.raises(qv.ProfileError) as caught:
        client.compute(lazy).result()
    assert caught.value.row == 2 and "column 0 of a block of 1 columns" in str(caught.value)
