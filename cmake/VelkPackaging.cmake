# Debian packages (`cpack -G DEB` in the build folder): velk-service, the service with its
# systemd unit, system user and settings, and velk, the desktop app with its assets, desktop
# file and icons. Both install under /usr; settings go to /etc/velk.
set(velk_pkg ${CMAKE_SOURCE_DIR}/packaging)

if(TARGET velk-service)
  install(TARGETS velk-service RUNTIME DESTINATION bin COMPONENT service)
  install(FILES ${CMAKE_SOURCE_DIR}/config/velk.ini DESTINATION /etc/velk COMPONENT service)
  install(FILES ${velk_pkg}/velk-service/velk-service.service
          DESTINATION /lib/systemd/system COMPONENT service)
  install(FILES ${velk_pkg}/velk-service/sysusers.conf DESTINATION lib/sysusers.d
          RENAME velk-service.conf COMPONENT service)
  install(FILES ${CMAKE_SOURCE_DIR}/service/README.md DESTINATION share/doc/velk-service
          COMPONENT service)
  if(TARGET velk_assets)
    # --demo's member photos, found beside the installed program.
    install(DIRECTORY ${VELK_ASSET_DIR}/demo/members DESTINATION share/velk/demo
            COMPONENT service)
  endif()
  # The browser app, when `./velk build web` has built it beside this build.
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/build-web/app DESTINATION share/velk OPTIONAL
          COMPONENT service)
endif()

if(TARGET velk AND TARGET velk_assets)
  install(TARGETS velk RUNTIME DESTINATION bin COMPONENT app)
  # Opened when the app first plays or records a sound (platform/qt/qt_lazy_media.h).
  install(TARGETS velk_qt_media LIBRARY DESTINATION lib/velk COMPONENT app)
  install(FILES ${CMAKE_SOURCE_DIR}/config/velk.ini DESTINATION /etc/velk/app COMPONENT app)
  install(DIRECTORY ${VELK_ASSET_DIR}/ DESTINATION share/velk/assets COMPONENT app
          PATTERN demo EXCLUDE PATTERN .generated EXCLUDE)
  install(FILES ${velk_pkg}/velk/velk.desktop DESTINATION share/applications COMPONENT app)
  # The launcher icons: the generated logo at the sizes desktops look for. Debian's ImageMagick
  # by its path: another `convert` may come first on PATH.
  find_program(VELK_CONVERT convert PATHS /usr/bin NO_DEFAULT_PATH)
  if(VELK_CONVERT)
    set(velk_icons)
    foreach(size 48 64 128 256 512)
      set(icon_dir ${CMAKE_BINARY_DIR}/packaging/icons/${size}x${size})
      set(icon ${icon_dir}/velk.png)
      add_custom_command(OUTPUT ${icon}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}
        COMMAND ${VELK_CONVERT} ${VELK_ASSET_DIR}/images/intro/logo.png -resize ${size}x${size}
                -strip ${icon}
        DEPENDS velk_assets ${VELK_ASSET_DIR}/.generated
        VERBATIM)
      list(APPEND velk_icons ${icon})
      install(FILES ${icon} DESTINATION share/icons/hicolor/${size}x${size}/apps COMPONENT app)
    endforeach()
    add_custom_target(velk_package_icons ALL DEPENDS ${velk_icons})
  else()
    message(STATUS "velk package: no /usr/bin/convert (imagemagick), so no launcher icons")
  endif()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Velk developers <dev@velk.app>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL service app)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_SECTION net)

set(CPACK_DEBIAN_SERVICE_PACKAGE_NAME velk-service)
set(CPACK_COMPONENT_SERVICE_DESCRIPTION
    "Velk web service and media hosts\n The service the Velk app talks to, run by systemd as its\n own user.")
set(CPACK_DEBIAN_SERVICE_PACKAGE_DEPENDS "systemd | adduser")
set(velk_service_scripts postinst prerm postrm conffiles)
list(TRANSFORM velk_service_scripts PREPEND ${velk_pkg}/velk-service/)
set(CPACK_DEBIAN_SERVICE_PACKAGE_CONTROL_EXTRA "${velk_service_scripts}")

set(CPACK_DEBIAN_APP_PACKAGE_NAME velk)
set(CPACK_COMPONENT_APP_DESCRIPTION "Velk desktop app\n The Velk app for members, on the desktop.")
set(CPACK_DEBIAN_APP_PACKAGE_CONTROL_EXTRA "${velk_pkg}/velk/conffiles")

include(CPack)
