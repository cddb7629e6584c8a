#!/usr/bin/python3
# Writes the binary fixtures of the foreign-file reader tests, once, with
# Debian's own python3 (python3-openpyxl, python3-xlsxwriter, python3-h5py,
# python3-astropy). The values the tests expect are written here.
#   /usr/bin/python3 tests/data/import/fabrique_fixtures.py
import os
import datetime
import numpy as np

ici = os.path.dirname(os.path.abspath(__file__))
def chemin(n): return os.path.join(ici, n)

# ---- xlsx written by xlsxwriter (shared strings) -----------------------------
import xlsxwriter
wb = xlsxwriter.Workbook(chemin("mesures.xlsx"))
date = wb.add_format({"num_format": "dd/mm/yyyy"})
f1 = wb.add_worksheet("essai 1")
f1.write_string("A1", "Chute libre")
f1.write_datetime("A2", datetime.datetime(2024, 3, 15), date)
f1.write_string("A3", "Temps (s)")
f1.write_string("B3", "Tension (V)")
f1.write_string("C3", "Durée (SECONDS)")
for i in range(5):
    f1.write_number(3 + i, 0, i * 0.1)
    f1.write_number(3 + i, 1, 0.1 + 1.0 / 3.0 * i)   # full precision kept
    f1.write_number(3 + i, 2, 2 * i)
f1.write_string(8, 0, "fin")
f2 = wb.add_worksheet("essai 2")
f2.write_row(0, 0, ["Temps (s)", "Tension (V)", "Durée (SECONDS)"])
f2.write_row(1, 0, [0, 5, 1])
f2.write_row(2, 0, [1, 6, 2])
f3 = wb.add_worksheet("autre")
f3.write_row(0, 0, ["x", "y"])
f3.write_row(1, 0, [1, 2])
f3.write_row(2, 0, [3, 4])
wb.close()

# ---- xlsx written by openpyxl (inline strings are not used; units row) --------
import openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.append(["t", "x", "x", "Masse totale du chariot"])
ws.append(["s", "m", "m", "kg"])
ws.append([0, 1.5, 2, 3])
ws.append([1, 2.5, 3, 4])
ws.append([2, 3.5, 4, 5])
wb.save(chemin("unites.xlsx"))

# ---- HDF5 oscilloscope files ---------------------------------------------------
import h5py
with h5py.File(chemin("oscillo.h5"), "w") as f:
    g = f.create_group("Waveforms")
    c1 = g.create_group("Channel 1")
    c1.attrs["NumPoints"] = np.int32(10000)
    c1.attrs["XInc"] = np.float64(1e-6)
    c1.attrs["XDispOrigin"] = np.float64(-0.005)
    c1.attrs["XOrg"] = np.float64(0.25)      # after XDispOrigin: ignored
    c1.attrs["Label"] = "une étiquette de plus de soixante-quatre octets pour vérifier la lecture"
    c1.create_dataset("Channel 1Data", data=np.arange(10000, dtype=np.int16))
    c2 = g.create_group("Channel 2")
    c2.create_dataset("Channel 2Data", data=(np.arange(10000) * 0.5).astype(np.float32))
with h5py.File(chemin("long.h5"), "w") as f:
    g = f.create_group("Waveforms")
    c = g.create_group("Channel 1")
    c.attrs["NumPoints"] = np.int64(200000)
    c.attrs["XInc"] = 1e-7
    # The dataset is longer than NumPoints: only the thinned samples are read.
    c.create_dataset("Channel 1Data", data=np.arange(300000, dtype=np.float64), compression="gzip")
with h5py.File(chemin("boucle.h5"), "w") as f:
    g = f.create_group("Waveforms")
    g["moi"] = g                  # a group linked into itself
    g["lien"] = h5py.SoftLink("/Waveforms")
    g.attrs["NumPoints"] = np.int32(100)
    g.attrs["XInc"] = 0.01
    g.create_dataset("donnees", data=np.ones(100))
with h5py.File(chemin("sansbase.h5"), "w") as f:
    f.create_dataset("donnees", data=np.ones(100))
# A chunk of 64 MiB for a dataset of 100 samples (65 kB once compressed):
# refused before it is inflated; the attributes, in dense storage, are found
# by name.
with h5py.File(chemin("chunkgeant.h5"), "w") as f:
    c = f.create_group("Waveforms").create_group("Channel 1")
    for k in range(30):
        c.attrs["a%02d" % k] = np.float64(k)
    c.attrs["NumPoints"] = np.int32(100)
    c.attrs["XInc"] = 0.01
    c.create_dataset("petit", data=np.arange(100.0), chunks=(50,), compression="gzip")
    d = c.create_dataset("geant", shape=(100,), maxshape=(None,), chunks=(8 * 2**20,),
                         dtype=np.float64, compression="gzip", compression_opts=9)
    d[:] = np.arange(100.0)

# ---- FITS spectra --------------------------------------------------------------
from astropy.io import fits
h = fits.PrimaryHDU(np.arange(1000, dtype=np.float32))
h.header["CRVAL1"] = 4000.0
h.header["CDELT1"] = 2.0
h.header["CUNIT1"] = "Angstrom"
h.header["YUNITS"] = "ADU"
h.writeto(chemin("spectre.fits"), overwrite=True)
img = np.zeros((5, 800), dtype=np.int16)
for r in range(5):
    img[r, :] = r * 10 + np.arange(800) % 7
h = fits.PrimaryHDU(img)
h.header["CRVAL1"] = 500.0
h.header["CDELT1"] = 0.5
h.header["CRPIX1"] = 11.0
h.header["XUNITS"] = "nm"
h.writeto(chemin("spectre2d.fits"), overwrite=True)
h = fits.PrimaryHDU(np.zeros((512, 512), dtype=np.uint8))
h.writeto(chemin("image.fits"), overwrite=True)
d = np.array([-32768, 0, 100], dtype=np.int16)
h = fits.PrimaryHDU(d)          # BZERO and BSCALE written by hand below
h.header["BZERO"] = 32768
h.header["BSCALE"] = 1
h.header["XUNITS"] = "um"
h.writeto(chemin("entiers.fits"), overwrite=True)

# ---- VOTables ------------------------------------------------------------------
vot = """<?xml version="1.0" encoding="UTF-8"?>
<vot:VOTABLE xmlns:vot="http://www.ivoa.net/xml/VOTable/v1.2" version="1.2">
 <vot:RESOURCE>
  <vot:PARAM ID="targetname" name="target" value="Soleil" datatype="char"/>
  <vot:TABLE>
   <vot:FIELD name="Date" datatype="char"><vot:DESCRIPTION>Date ISO</vot:DESCRIPTION></vot:FIELD>
   <vot:FIELD name="Rise Time" datatype="char" unit="h:m:s"/>
   <vot:FIELD name="Rise Azimuth" datatype="char" unit="d:m:s"/>
   <vot:FIELD name="Transit Time" datatype="char" unit="h:m:s"/>
   <vot:FIELD name="Transit Elevation" datatype="double" unit="deg"/>
   <vot:FIELD name="Set Time" datatype="char" unit="h:m:s"/>
   <vot:FIELD name="Set Azimuth" datatype="char" unit="d:m:s"/>
   <vot:FIELD name="N" datatype="int"/>
   <vot:DATA><vot:TABLEDATA>
    <vot:TR><vot:TD>2024-03-20</vot:TD><vot:TD>06 30 00</vot:TD><vot:TD>-10 30 00</vot:TD><vot:TD>12 30 00</vot:TD><vot:TD>41.5</vot:TD><vot:TD>18 45 00</vot:TD><vot:TD>270 15 00</vot:TD><vot:TD>1</vot:TD></vot:TR>
    <vot:TR><vot:TD>2024-03-23</vot:TD><vot:TD>06 25 00</vot:TD><vot:TD>-10 00 00</vot:TD><vot:TD>12 29 00</vot:TD><vot:TD>42.5</vot:TD><vot:TD>18 49 00</vot:TD><vot:TD>271 00 00</vot:TD><vot:TD>2</vot:TD></vot:TR>
   </vot:TABLEDATA></vot:DATA>
  </vot:TABLE>
 </vot:RESOURCE>
</vot:VOTABLE>
"""
open(chemin("ephemerides.xml"), "w", encoding="utf-8").write(vot)
from astropy.table import Table
t = Table({"x": [1.0, 2.0], "y": [3.0, 4.0]})
t.write(chemin("astropy.xml"), format="votable", overwrite=True)
