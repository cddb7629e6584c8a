// The small choice boxes the graph dialogs share: a colour box (the
// standard named colours, a colour of another value added as "$00BBGGRR"),
// a pen-style box ("Plein" .. "Mixte") and a marker box.
#pragma once
#include <QComboBox>
#include <QIcon>
#include <QString>

#include "numeric/enumerations.h"
#include "numeric/latexcar.h"
#include "numeric/strliste.h"

// The swatch of colour c (14 x 14 pixels).
QIcon IconeCouleur(TCouleur c);
// A black line of pen style s (psSolid .. psDashDotDot) across an icon
// largeur pixels wide.
QIcon IconeTrait(int s, int largeur = 40);

QComboBox* CreeBoiteCouleur(QWidget* parent, const QString& nomObjet);
void ChoisitCouleur(QComboBox* boite, TCouleur c);
TCouleur CouleurChoisie(const QComboBox* boite);

// The five pen styles, psSolid .. psDashDotDot, in item order.
QComboBox* CreeBoiteTrait(QWidget* parent, const QString& nomObjet);
// Fills b with the names of l and selects item index.
void RemplitListe(QComboBox* b, const TstrListe& l, int index);
// The first n markers of Tmotif, in item order.
QComboBox* CreeBoiteMotif(QWidget* parent, const QString& nomObjet, int n);
