#pragma once

#include <QString>

namespace db {

// The bidirectional formatting characters: marks, embeddings, overrides and isolates. In a
// name they make a list show it as another name (an override turns it round), so no text a
// user typed or a file brought in is stored with them. Joiners are not among them: Arabic
// typing uses them.
bool isBidiControl(char16_t c);

// The text without its bidirectional formatting characters.
void removeBidiControls(QString &text);
QString withoutBidiControls(QString text);

} // namespace db
