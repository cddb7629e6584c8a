// The graph copied to the clipboard in the format chosen under "Copier gr."
// (FormatClipGraphe): 0 a vector drawing (SVG, the metafile's counterpart)
// with the PNG picture in the same clipboard data, 1 JPEG, 2 bitmap, 3 PNG.
#pragma once
#include <QByteArray>

#include "graph/graphker.h"

// The graph drawn as SVG, the size of the exported picture.
QByteArray SvgGraphe(TgrapheKor& g);
void CopieGraphe(TgrapheKor& g, int formatClip);
