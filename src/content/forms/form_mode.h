#pragma once

namespace oravel {

// The two ways a post form works: writing without distraction, then
// reviewing, where the title shows and the post can be published.
enum class FormMode { Focusing, Reviewing };

}  // namespace oravel
