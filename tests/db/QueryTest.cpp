#include "tests/db/Fixture.h"
