#pragma once

namespace db {

class Dataset;

// Held while a control writes what the user typed into a field: the fields set meanwhile, its
// handlers' included, count as typing. What the program fills in itself (a new row's defaults,
// its number, the class chosen) is not typing.
class Typing
{
public:
    Typing();
    ~Typing();
    Typing(const Typing &) = delete;
    Typing &operator=(const Typing &) = delete;
    static bool active();
};

// In edit or insert with a field set under a Typing since the edit began. A row set aside and
// resumed keeps it.
bool isTyped(const Dataset &dataset);

} // namespace db
