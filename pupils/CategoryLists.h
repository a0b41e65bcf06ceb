#pragma once

// The lists of pupils by category from the pupil-list and results-list menus, the table of
// disabled pupils, and the orphans and needy pages they borrow from the orientation side.
namespace pupils::categories {
void registerCommands();
} // namespace pupils::categories
