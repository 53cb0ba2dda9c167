# The site generator's library (loading, rendering, output), without the
# program and the site stage: included by site/generator/CMakeLists.txt and
# by the fuzz tree.
find_package(PkgConfig REQUIRED)
pkg_check_modules(MD4C REQUIRED IMPORTED_TARGET md4c-html)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
find_package(OpenSSL REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(tomlplusplus REQUIRED)

add_library(lumaroc_site_lib STATIC
  ${CMAKE_CURRENT_LIST_DIR}/src/assets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/body_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/collate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/data_files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/dates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/digest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/feeds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/frame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/html.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/load/instructions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/load.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/markdown.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/monograph.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/output.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/model/page_list.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/page_parts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/pager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/pages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/provenance.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/provenance_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/source_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/structured_data.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/taxonomies.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/urls.cpp)
target_include_directories(lumaroc_site_lib PUBLIC ${CMAKE_CURRENT_LIST_DIR}/src)
# UTF-8 is decoded by the reader's rules (lumaroc_text, host/src/text/).
target_link_libraries(lumaroc_site_lib
  PUBLIC PkgConfig::MD4C PkgConfig::ICU OpenSSL::Crypto nlohmann_json::nlohmann_json tomlplusplus::tomlplusplus
  PRIVATE lumaroc_text lumaroc_warnings)
