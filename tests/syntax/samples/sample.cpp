/*
 * Declares a small greeter whose text the colouring tests look up.
 */
#include <string>
// Says hello.
class Greeter {
public:
    virtual int Greet(const std::string& name) { return 42; }
};
