# The WebView2 SDK: the NuGet package Microsoft.Web.WebView2, one pinned
# version, restored into the build tree with the platform's ordinary NuGet
# client when the tree is configured (the .NET SDK's `dotnet restore` of a
# package-only project, or `nuget.exe install` on Windows). Nothing of the
# package is kept in the repository or changed. Defines
#   lumaroc_webview2            headers and the loader's import library
#   LUMAROC_WEBVIEW2_LOADER_DLL the loader DLL to ship beside the executable
#   LUMAROC_WEBVIEW2_DIR        the package's folder (its licence notes)
set(LUMAROC_WEBVIEW2_VERSION "1.0.2903.40" CACHE STRING "Version of the WebView2 SDK package")
set(_wv2_packages "${CMAKE_BINARY_DIR}/packages")
set(_wv2_dir "${_wv2_packages}/microsoft.web.webview2/${LUMAROC_WEBVIEW2_VERSION}")

if(NOT EXISTS "${_wv2_dir}/build/native/include/WebView2.h")
  find_program(LUMAROC_DOTNET dotnet)
  find_program(LUMAROC_NUGET nuget)
  if(LUMAROC_DOTNET)
    set(_wv2_project "${CMAKE_BINARY_DIR}/packages/restore")
    file(MAKE_DIRECTORY "${_wv2_project}")
    # PackageDownload fetches the package as it is, whatever frameworks it
    # targets; the project builds nothing.
    file(WRITE "${_wv2_project}/webview2-sdk.csproj"
"<Project Sdk=\"Microsoft.NET.Sdk\">
  <PropertyGroup>
    <TargetFramework>netstandard2.0</TargetFramework>
    <RestorePackagesPath>${_wv2_packages}</RestorePackagesPath>
  </PropertyGroup>
  <ItemGroup>
    <PackageDownload Include=\"Microsoft.Web.WebView2\" Version=\"[${LUMAROC_WEBVIEW2_VERSION}]\" />
  </ItemGroup>
</Project>
")
    message(STATUS "Restoring Microsoft.Web.WebView2 ${LUMAROC_WEBVIEW2_VERSION} with ${LUMAROC_DOTNET}")
    execute_process(
      COMMAND "${CMAKE_COMMAND}" -E env DOTNET_CLI_TELEMETRY_OPTOUT=1 DOTNET_NOLOGO=1
              DOTNET_SKIP_FIRST_TIME_EXPERIENCE=1
              "${LUMAROC_DOTNET}" restore "${_wv2_project}/webview2-sdk.csproj" --nologo -v quiet
      RESULT_VARIABLE _wv2_result OUTPUT_VARIABLE _wv2_output ERROR_VARIABLE _wv2_output)
  elseif(LUMAROC_NUGET)
    message(STATUS "Installing Microsoft.Web.WebView2 ${LUMAROC_WEBVIEW2_VERSION} with ${LUMAROC_NUGET}")
    execute_process(
      COMMAND "${LUMAROC_NUGET}" install Microsoft.Web.WebView2 -Version ${LUMAROC_WEBVIEW2_VERSION}
              -NonInteractive -OutputDirectory "${_wv2_packages}/nuget"
      RESULT_VARIABLE _wv2_result OUTPUT_VARIABLE _wv2_output ERROR_VARIABLE _wv2_output)
    # nuget.exe lays packages out as Name.Version; take that folder as is.
    set(_wv2_dir "${_wv2_packages}/nuget/Microsoft.Web.WebView2.${LUMAROC_WEBVIEW2_VERSION}")
  else()
    message(FATAL_ERROR "The WebView2 SDK needs a NuGet client: install the .NET SDK (dotnet) or nuget.exe and put it on PATH")
  endif()
  if(NOT _wv2_result EQUAL 0 OR NOT EXISTS "${_wv2_dir}/build/native/include/WebView2.h")
    message("${_wv2_output}")
    message(FATAL_ERROR "Could not restore the NuGet package Microsoft.Web.WebView2 ${LUMAROC_WEBVIEW2_VERSION} (see the client's output above)")
  endif()
endif()

set(LUMAROC_WEBVIEW2_DIR "${_wv2_dir}")
set(LUMAROC_WEBVIEW2_LOADER_DLL "${_wv2_dir}/build/native/x64/WebView2Loader.dll")
set(_wv2_include "${_wv2_dir}/build/native/include")
add_library(lumaroc_webview2 INTERFACE)
target_include_directories(lumaroc_webview2 SYSTEM INTERFACE "${_wv2_include}")
if(MINGW)
  # The header names EventToken.h, which mingw-w64 spells eventtoken.h; a
  # one-line forwarding header in the build tree bridges the spelling.
  set(_wv2_shim "${CMAKE_BINARY_DIR}/packages/include-shim")
  file(WRITE "${_wv2_shim}/EventToken.h" "#include <eventtoken.h>\n")
  target_include_directories(lumaroc_webview2 SYSTEM INTERFACE "${_wv2_shim}")
  # The loader DLL itself serves as the import library for GNU ld.
  target_link_libraries(lumaroc_webview2 INTERFACE "${LUMAROC_WEBVIEW2_LOADER_DLL}")
else()
  target_link_libraries(lumaroc_webview2 INTERFACE "${_wv2_dir}/build/native/x64/WebView2Loader.dll.lib")
endif()
