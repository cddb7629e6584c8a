// Base of the program's own error classes. Each carries its French message
// (UTF-8), shown to the user where the input was entered.
#pragma once
#include <stdexcept>
#include <string>

class EKorvanel : public std::runtime_error {
public:
  explicit EKorvanel(const std::string& message) : std::runtime_error(message) {}
  const std::string message() const { return what(); }
};

// Declares an error class of the program: class E : public EKorvanel.
#define KORVANEL_ERREUR(Nom)                                                  \
  class Nom : public EKorvanel {                                              \
  public:                                                                     \
    explicit Nom(const std::string& message) : EKorvanel(message) {}          \
  }
