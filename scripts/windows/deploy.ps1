<#
.SYNOPSIS
    Gathers a runnable guest screen for Windows into one folder: guest-screen.exe, the Qt
    libraries, plugins and QML modules it loads (windeployqt), the other libraries it links and
    the example deployment settings.

.DESCRIPTION
    Run from a "Developer PowerShell for VS" after a release build, for example:
        cmake --preset release -G "Ninja" -DCMAKE_PREFIX_PATH=C:\Qt\6.4.3\msvc2019_64
        cmake --build --preset release --target guest-screen
        scripts\windows\deploy.ps1 -QtDir C:\Qt\6.4.3\msvc2019_64 -DependencyDirs C:\vcpkg\installed\x64-windows\bin
    The QML module is compiled into the executable; windeployqt reads its imports from the QML
    sources to bring the Qt Quick modules it needs.

.PARAMETER BuildDir
    The release build directory (default build\release).
.PARAMETER OutDir
    Where the folder is made (default dist\guest-screen); emptied first.
.PARAMETER QtDir
    The Qt installation (holds bin\windeployqt.exe).
.PARAMETER DependencyDirs
    Folders holding the DLLs of rabbitmq-c, qtkeychain, zxing-cpp and ICU.
#>
param(
    [string]$BuildDir = "build\release",
    [string]$OutDir = "dist\guest-screen",
    [Parameter(Mandatory = $true)][string]$QtDir,
    [string[]]$DependencyDirs = @()
)
$ErrorActionPreference = "Stop"
$root = Resolve-Path (Join-Path $PSScriptRoot "..\..")
Set-Location $root

$exe = Join-Path $BuildDir "src\guest-screen.exe"
if (-not (Test-Path $exe)) { throw "No ${exe}; build the release preset first." }
$windeployqt = Join-Path $QtDir "bin\windeployqt.exe"
if (-not (Test-Path $windeployqt)) { throw "No windeployqt in $QtDir\bin." }

if (Test-Path $OutDir) { Remove-Item -Recurse -Force $OutDir }
New-Item -ItemType Directory -Force $OutDir | Out-Null
Copy-Item $exe $OutDir

# Qt's own: libraries, the windows platform plugin, image formats (svg, webp), the Qt Quick
# modules the QML sources import, and the compiler's runtime.
& $windeployqt --release --qmldir (Join-Path $root "src\views") --no-translations `
    --compiler-runtime (Join-Path $OutDir "guest-screen.exe")
if ($LASTEXITCODE -ne 0) { throw "windeployqt failed ($LASTEXITCODE)." }

# The other libraries the executable links.
$wanted = @("rabbitmq*.dll", "qt6keychain*.dll", "ZXing*.dll", "icu*.dll")
foreach ($dir in $DependencyDirs) {
    foreach ($pattern in $wanted) {
        Get-ChildItem -Path $dir -Filter $pattern -ErrorAction SilentlyContinue |
            Copy-Item -Destination $OutDir
    }
}
foreach ($pattern in $wanted) {
    if (-not (Get-ChildItem -Path $OutDir -Filter $pattern)) {
        Write-Warning "No $pattern copied: pass its folder with -DependencyDirs."
    }
}

# The settings are read from guest-screen.ini next to the executable; the example has every
# key commented out and is renamed by the installer or the technician.
Copy-Item (Join-Path $root "packaging\guest-screen.ini.example") $OutDir

# The folder must start on its own: the self-test loads the QML and presents the first frame.
& (Join-Path $OutDir "guest-screen.exe") --self-test
if ($LASTEXITCODE -ne 0) { throw "The deployed screen failed its self-test ($LASTEXITCODE)." }
Write-Host "Deployed to $OutDir"
