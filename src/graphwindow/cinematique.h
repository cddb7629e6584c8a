// The velocity and acceleration quantities of a curve x(t), y(t), made for
// the coordinates dialog's "Vitesse" and "Accélération" boxes: the missing
// ones are appended to the calculation sheet as derivatives
// (vx=Diff(x,t), v=sqrt(vx^2+vy^2), ax=Diff(vx,t)...) and the sheet is
// compiled again.
#pragma once
#include <string>
#include <vector>

class Tgrandeur;

// The lines the quantities of X and Y need (the velocities, and the
// accelerations too when acceleration is set); none when they exist.
std::vector<std::string> LignesCinematiques(const Tgrandeur& X, const Tgrandeur& Y, bool acceleration);
// Appends those lines and compiles; true when the velocities (and the
// accelerations) of both exist afterwards.
bool CreeGrandeursCinematiques(const Tgrandeur& X, const Tgrandeur& Y, bool acceleration);
