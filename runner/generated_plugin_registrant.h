#pragma once

namespace oravel {

class PluginRegistry;

// Registers every platform plug-in the app reaches, each under its own name,
// in a fixed order.
void registerGeneratedPlugins(PluginRegistry& registry);

}  // namespace oravel
