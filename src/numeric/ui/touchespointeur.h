// The keys that move the mouse pointer over a plot or a picture, for a
// placing finer than the hand's: the arrows by a pixel, Page Up and Page
// Down by ten pixels up and down, or left and right with Shift.
#pragma once
#include <QPoint>
#include <optional>

class QKeyEvent;

// The pointer's move for the key; nothing for any other key.
std::optional<QPoint> DeplacementPointeur(const QKeyEvent* e);
