# Sourced by the scripts that build: each names what it needs, and this installs what is missing
# from Debian's packages when run as root, or names it and stops.
#   need PACKAGE CHECK...    the package is wanted when the check fails
#   install_missing
missing_packages=()

need() {
  local package=$1
  shift
  "$@" >/dev/null 2>&1 || missing_packages+=("$package")
}

install_missing() {
  ((${#missing_packages[@]})) || return 0
  if [[ $(id -u) -eq 0 ]] && command -v apt-get >/dev/null 2>&1; then
    echo "Installing ${missing_packages[*]}"
    DEBIAN_FRONTEND=noninteractive apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing_packages[@]}" >/dev/null
  else
    echo "Please install these packages first: ${missing_packages[*]}" >&2
    echo "  for instance: sudo apt-get install ${missing_packages[*]}" >&2
    exit 1
  fi
}
