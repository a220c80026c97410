#pragma once
// The registration bar's boxes as the registration checks read and mark
// them. Text is Windows-1250, as typed.

#include <string>

namespace dorva {

struct RegistrationInput {
    std::string name;       // txtRegName
    std::string password1;  // txtRegPW1
    std::string password2;  // txtRegPW2
    std::string email;      // txtEmail
    bool female = false;    // "Žena" selected
};

class RegistrationFormPort {
public:
    virtual ~RegistrationFormPort() = default;
    virtual RegistrationInput Registration() const = 0;
    // The e-mail box shows the text that is sent.
    virtual void SetEmail(const std::string& email) = 0;
    // The hint lblTip(index) turns red: 0 name, 1 password, 2 repeated
    // password, 4 e-mail.
    virtual void SetTipRed(int index, bool red) = 0;
};

}  // namespace dorva
