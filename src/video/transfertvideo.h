// The measurements of the video window handed to the document: the text
// table (names, units, meanings, rows, uncertainties, the graph's axes, the
// linked video) imported as a new document or a new page, and the
// re-encoding of a webcam recording into a lasting MP4 file beside the
// document (destination and the ffmpeg program's argument list).
#pragma once
#include <string>
#include <vector>

#include "docfiles/echange.h"
#include "video/mesuresvideo.h"

class Tpage;

// The data of a document made from a video.
inline constexpr int modeAcquisitionVideo = 6;  // acqVideo of the video window

// The lines of the table, the first one empty (the store's re-sampling is
// computed first).
std::vector<std::string> LignesSauveData(TmesuresVideo& m);

// The name of a position's column in the table: axe 'x' or 'y' of point b
// (0: the moving origin) with nPoints points a frame.
std::string NomColonneVideo(char axe, int b, int nPoints);
// The measurements page p holds in the table's columns: rows whose time or
// a position is not a number are left out; no points (nPoints 0) when the
// page has no such columns.
TmesuresPage MesuresDeLaPage(const Tpage& p);

// The table imported: a new document when none is open, else a new page
// whose columns go by name; the question (new page, new document or
// nothing) comes first when the open document did not come from this video
// (DocumentDeLaVideo). The page then links to nomFichierLie (the video, or
// its re-encoded copy) and ModeAcquisition := video. abandon: the user gave
// up, nothing changed; echec: the import failed (erreurLecture may hold its
// message), the open document is as it was.
TtransfertTable SauveData(TmesuresVideo& m, const std::string& nomFichierLie, bool& nouveauDocument);
// A page of the open document links to that video file.
bool DocumentDeLaVideo(const std::string& video);

// Where a webcam recording is re-encoded: beside the document, named after
// it with "-" + page before the extension; without a document,
// repertoire/korvanel-<n>.mp4 with n cycling 1..32 (indexSauvegarde is
// advanced). A name already taken on disk gets "-1", "-2"... before the
// extension: nothing the user has is overwritten.
std::string DestinationCapture(const std::string& nomDocument, int page, int& indexSauvegarde,
                               const std::string& repertoire);
// The ffmpeg program's arguments re-encoding source into destination: no
// console input, errors only, never overwriting, both names read as files.
std::vector<std::string> ArgumentsConversion(const std::string& source,
                                             const std::string& destination);
// The same name with "-" + suffixe before its extension (the extension of
// the file name, never a dot of a folder).
std::string InsereAvantExtension(const std::string& nom, const std::string& suffixe);

// The label of a chronophotograph's time step: "δt=" + the time between two
// of its pictures, one frame out of pas (the frame duration times pas), with
// three digits + "s".
std::string TexteDeltaT(double dureeImage, int pas);
