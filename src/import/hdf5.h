// Oscilloscope waveforms stored in HDF5 files: a time base from the
// attributes of a group and one voltage quantity per dataset, thinned so
// that a page never receives more than 65,536 points from one file.
#pragma once
#include <string>

bool LitFichierHdf5(const std::string& NomFichier);
