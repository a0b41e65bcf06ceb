#include "platform/db/Typing.h"

#include "platform/db/Dataset.h"
#include "platform/db/DatasetPrivate.h"

#include <QSet>

namespace db {

namespace {

int typingDepth = 0;

QSet<const Dataset *> &typedDatasets()
{
    // Never destroyed: datasets still go after the program's statics at exit.
    static auto *datasets = new QSet<const Dataset *>;
    return *datasets;
}

} // namespace

Typing::Typing()
{
    ++typingDepth;
}

Typing::~Typing()
{
    --typingDepth;
}

bool Typing::active()
{
    return typingDepth > 0;
}

bool isTyped(const Dataset &dataset)
{
    return dataset.isEditing() && typedDatasets().contains(&dataset);
}

namespace detail {

void noteTyped(const Dataset *dataset, bool typed)
{
    if (typed)
        typedDatasets().insert(dataset);
    else
        typedDatasets().remove(dataset);
}

} // namespace detail

} // namespace db
