# Build-time options. They are compiled into a generated configuration header
# (see platform/build_config.h.in) and are never read from files at run time.

set(FLAVOR "prod" CACHE STRING "Build flavour, logged at start-up")
option(USE_EMULATORS "Point the app at emulator hosts instead of the embedded backend" OFF)
if(USE_EMULATORS)
  set(USE_EMULATORS_BOOL true)
else()
  set(USE_EMULATORS_BOOL false)
endif()

# The six backend connection options. Empty means: no hosted project, the app
# uses its embedded backend. Values are configuration, never logged or shown.
set(ORAVEL_API_KEY "" CACHE STRING "Backend project's public client key")
set(ORAVEL_APP_ID "" CACHE STRING "Backend application identifier")
set(ORAVEL_MESSAGING_SENDER_ID "" CACHE STRING "Backend messaging sender number")
set(ORAVEL_PROJECT_ID "" CACHE STRING "Backend project identifier")
set(ORAVEL_STORAGE_BUCKET "" CACHE STRING "Backend storage bucket")
set(ORAVEL_BUNDLE_ID "org.oravel.desktop" CACHE STRING "Application bundle identifier")

set(ORAVEL_BUILD_NUMBER "1" CACHE STRING "Build number shown next to the version")

# Outside addresses the app opens: the community site (its /faq/, /tos/ and
# /pp/ pages) and the two map searches coordinates open in.
set(ORAVEL_SITE_URL "https://oravel.org" CACHE STRING "The community site's address")
# The team's mailbox: contact messages go there and account mails reply to it.
# The embedded backend accepts the same address (ORAVEL_SUPPORT_ADDRESS
# changes both at run time).
set(ORAVEL_SUPPORT_ADDRESS "support@oravel.localhost" CACHE STRING "The support mailbox address")
set(ORAVEL_GOOGLE_MAPS_HOST "www.google.com" CACHE STRING "Host of the Google Maps web search")
set(ORAVEL_DUCKDUCKGO_HOST "duckduckgo.com" CACHE STRING "Host of the DuckDuckGo web search")
# Where post titles are proposed: scheme and host (and port) of a service that
# answers the completions request at /v1/completions, such as a model served
# on the member's own machine ("http://127.0.0.1:8080").
set(ORAVEL_COMPLETIONS_HOST "https://api.openai.com" CACHE STRING "Scheme and host of the title completions service")

# Build mode of the named loggers: debug, profile or release.
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(ORAVEL_BUILD_MODE "debug")
elseif(CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo")
  set(ORAVEL_BUILD_MODE "profile")
else()
  set(ORAVEL_BUILD_MODE "release")
endif()
