#pragma once

// The whole dataset layer.
#include "platform/db/BatchMove.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/Dataset.h"
#include "platform/db/Error.h"
#include "platform/db/Field.h"
#include "platform/db/FilterLiteral.h"
#include "platform/db/Query.h"
#include "platform/db/StoreTogether.h"
#include "platform/db/Table.h"
#include "platform/db/TableDef.h"
